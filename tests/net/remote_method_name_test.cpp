#include "net/crpc_data.h"
#include "support/testing.h"

// Two handlers with bodies of their own, so that the linker cannot fold them into one.
namespace remote_names {
int paid = 0;
void RecvPay() { paid += 1; }
void RecvRefusal() { paid -= 2; }
}  // namespace remote_names

TEST(RemoteMethodNames, EachHandlerIsNamedAsItselfEveryTimeItIsAskedFor) {
  const RemoteMethodName pay{.isMethod = true, .address = reinterpret_cast<const void*>(&remote_names::RecvPay)};
  const RemoteMethodName refusal{.isMethod = true,
                                 .address = reinterpret_cast<const void*>(&remote_names::RecvRefusal)};
  for (int time = 0; time < 3; ++time) {
    EXPECT_EQ(pay.ToString(), "RecvPay");
    EXPECT_EQ(refusal.ToString(), "RecvRefusal");
  }
  EXPECT_EQ(RemoteMethodName{}.ToString(), "null");
  EXPECT_EQ(RemoteMethodName{.isMethod = true}.ToString(), "(a virtual method)");
}
