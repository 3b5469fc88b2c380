#include "routine/events/typed_primitive.h"

#include "engine/os/calendar.h"
#include "support/testing.h"

namespace {

enum class Small : uint8_t { A };

}  // namespace

TEST(Primitive, StoresEachWidthWithoutSignExtension) {
  EXPECT_EQ(primitive(int16_t{-1}), primitive(uint16_t{65535}));
  EXPECT_EQ(primitive(int16_t{-1}), primitive(int32_t{65535}));
  EXPECT_EQ(primitive(1.f).int0(), 1065353216);
  EXPECT_EQ(primitive(1.f).int1(), 0);
  EXPECT_TRUE(primitive(uint8_t{2}).As<bool>());
  EXPECT_EQ(primitive(int32_t{-1}).As<uint64_t>(), 0xFFFFFFFFu);
}

TEST(Primitive, SupportsOnlyTheKindsWithAWidth) {
  for (const TypeCode code : {TypeCode::Empty, TypeCode::Object, TypeCode::DBNull, TypeCode::Decimal, TypeCode::String})
    EXPECT_FALSE(tprimitive::Supports(code)) << int(code);
  EXPECT_TRUE(tprimitive::Supports(TypeCode::DateTime));
  EXPECT_TRUE(tprimitive::Supports<Small>());
  EXPECT_TRUE(tprimitive::Supports<DateTime>());
  EXPECT_FALSE(tprimitive::Supports<std::string>());
}

TEST(Primitive, TypedValuesReadByWidthAndSurviveTheStoredForm) {
  const tprimitive number(int32_t{7});
  EXPECT_EQ(number.type, TypeCode::Int32);
  EXPECT_EQ(number.As<double>(), primitive(int32_t{7}).As<double>());

  const SerializableTPrimitive stored = number;
  EXPECT_EQ(tprimitive(stored), number);
}

TEST(Primitive, ObjectPrimitivesCompareTextsByIdentityOrContent) {
  const oprimitive a(std::make_shared<const std::string>("crown"));
  const oprimitive b(std::make_shared<const std::string>("crown"));
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.Equals(b));
  oprimitive longer = b;
  longer.prim = 9;
  EXPECT_FALSE(a.Equals(longer));

  const oprimitive missing(std::shared_ptr<const std::string>{});
  EXPECT_EQ(missing.type, TypeCode::Empty);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(std::get<PrimitiveValue>(missing.Get())));
  EXPECT_EQ(*std::get<std::shared_ptr<const std::string>>(a.Get()), "crown");

  const oprimitive number(TypeCode::Int16, primitive(int16_t{-3}));
  EXPECT_EQ(std::get<int16_t>(std::get<PrimitiveValue>(number.Get())), -3);
  EXPECT_EQ(number.As<uint16_t>(), 65533);
}
