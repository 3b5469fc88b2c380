/*
 * Checks how plain values are packed into a primitive's eight bytes and read back, how a kind or a
 * text is kept beside those bytes, and how the id of a wait is made from a value. The typed and
 * object forms add the kind to the bits, and Routine::WaitIDOf turns arguments, times and objects
 * into primitives that compare equal where a wait should match. Each test stands alone, and larger
 * sets are pairs of actual and expected values.
 */
#include "routine/events/typed_primitive.h"

#include "common/scene/debug_x.h"
#include "engine/os/calendar.h"
#include "routine/events/skein_value.h"
#include "routine/waits/wait_id.h"
#include "support/testing.h"

namespace {

enum class Small : uint8_t { A };

}  // namespace

TEST(Primitive, StoresEachWidthWithoutSignExtension) {
  // Minus one in 16 bits is 0xFFFF. It is stored with zeros above it, so it equals 65535 of a
  // wider kind and not the minus one of that kind.
  EXPECT_EQ(primitive(int16_t{-1}), primitive(uint16_t{65535}));
  EXPECT_EQ(primitive(int16_t{-1}), primitive(int32_t{65535}));
  // 1.0f has the bits 0x3F800000, which is 1065353216 as an integer. A float fills the lower half
  // and leaves the upper one zero.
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

// A value made from its kind and bits opens an assertion scope and ends it at once, which leaves the mode off.
TEST(Primitive, AValueMadeFromItsKindAndBitsEndsTheAssertionMode) {
  // The plus turns both lambdas into pointers of one function type, as the list needs a single
  // element type.
  for (const auto make : {+[] { return tprimitive(TypeCode::Int32, primitive(int32_t{3})).type; },
                          +[] { return oprimitive(TypeCode::Int32, primitive(int32_t{3})).type; }}) {
    // This scope is still open at the last check, so the mode is off because of the value made in
    // between and not because the scope has ended.
    const DebugX::DisposableThrowAsserts on(true);
    EXPECT_EQ(make(), TypeCode::Int32);
    EXPECT_FALSE(DebugX::ThrowingAsserts());
  }
}

TEST(Primitive, ObjectPrimitivesCompareTextsByIdentityOrContent) {
  // Two separate strings with the same text: the operator asks which string it is, Equals asks
  // what it says.
  const oprimitive a(std::make_shared<const std::string>("crown"));
  const oprimitive b(std::make_shared<const std::string>("crown"));
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.Equals(b));
  oprimitive longer = b;
  // The bits count in Equals as well, so the same text with other bits is not equal.
  longer.prim = 9;
  EXPECT_FALSE(a.Equals(longer));

  const oprimitive missing(std::shared_ptr<const std::string>{});
  EXPECT_EQ(missing.type, TypeCode::Empty);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(std::get<PrimitiveValue>(missing.Get())));
  EXPECT_EQ(*std::get<std::shared_ptr<const std::string>>(a.Get()), "crown");

  const oprimitive number(TypeCode::Int16, primitive(int16_t{-3}));
  EXPECT_EQ(std::get<int16_t>(std::get<PrimitiveValue>(number.Get())), -3);
  // -3 in 16 bits, read without a sign, is 65536 - 3 = 65533.
  EXPECT_EQ(number.As<uint16_t>(), 65533);
}

TEST(Primitive, AnArgumentSetWithoutAnIdIsKnownByItsValue) {
  enum class Press { Back = -4 };
  enum class Byte : uint8_t { High = 200 };
  // Left is the id made, right the one expected. -0.f gives zero although its own bits are not
  // zero. A default DateTime is 0x089F7FF5F7B58000 ticks, and 0xF7B58000 xor 0x089F7FF5 is
  // 0xFF2AFFF5. One second adds 0x989680 to the low half, which makes 0xF84E1680 and, folded,
  // 0xF0D16975.
  const std::pair<primitive, primitive> cases[] = {
      {Routine::WaitIDOf(true), primitive(uint8_t{1})},
      {Routine::WaitIDOf(-0.f), primitive()},
      {Routine::WaitIDOf(1.f), primitive(int32_t{1065353216})},
      {Routine::WaitIDOf(Press::Back), primitive(uint32_t{0xFFFFFFFCu})},
      {Routine::WaitIDOf(Byte::High), primitive(int32_t{200})},
      {Routine::WaitIDOf(std::optional<int>()), Routine::WaitIDOf(std::optional<int>(0))},
      {Routine::WaitIDOf(std::string("crown")), Routine::WaitIDOf(std::string("crown"))},
      // A time goes by its 100 ns ticks since the year 1, the low half folded with the high one.
      {Routine::WaitIDOf(DateTime()), primitive(uint32_t{0xFF2AFFF5u})},
      {Routine::WaitIDOf(DateTime(std::chrono::seconds(1))), primitive(uint32_t{0xF0D16975u})},
  };
  for (size_t index = 0; index < std::size(cases); ++index)
    EXPECT_EQ(cases[index].first, cases[index].second) << "case " << index;
}

TEST(Primitive, AValueGivenWithAKindIsStoredByThatKindsWidthOrRefused) {
  EXPECT_EQ(primitive(PrimitiveValue(int16_t{-1}), TypeCode::Int16), primitive(uint16_t{65535}));
  EXPECT_EQ(primitive(PrimitiveValue(true), TypeCode::Boolean), primitive(uint8_t{1}));
  EXPECT_EQ(primitive(PrimitiveValue(char16_t{0x263A}), TypeCode::Char), primitive(uint16_t{0x263A}));
  EXPECT_EQ(primitive(PrimitiveValue(2.5), TypeCode::Double).As<double>(), 2.5);
  EXPECT_EQ(primitive(PrimitiveValue(DateTime()), TypeCode::DateTime), tprimitive(DateTime()).prim);
  EXPECT_EQ(primitive(PrimitiveValue(int32_t{-7})), primitive(int32_t{-7})) << "a value alone gives its own kind";
  // A kind without a width gives the zero value instead of failing, whether or not there is a
  // value.
  for (const TypeCode code : {TypeCode::Empty, TypeCode::Decimal, TypeCode::String}) {
    EXPECT_EQ(primitive(PrimitiveValue(int32_t{7}), code), primitive()) << int(code) << " has no width";
    EXPECT_EQ(primitive(PrimitiveValue(), code), primitive()) << int(code) << " has no width";
  }

  // Gives the message of the failure, or an empty text when the value was stored.
  const auto failureOf = [](const PrimitiveValue& value, TypeCode code) -> std::string {
    try {
      (void)primitive(value, code);
    } catch (const std::exception& failure) {
      return failure.what();
    }
    return "";
  };
  EXPECT_EQ(failureOf(int32_t{7}, TypeCode::Int64),
            "InvalidCastException: a value of kind Int32 cannot be stored as Int64");
  // Equal width is not enough: a byte is refused as a signed byte.
  EXPECT_EQ(failureOf(uint8_t{7}, TypeCode::SByte),
            "InvalidCastException: a value of kind Byte cannot be stored as SByte");
  EXPECT_EQ(failureOf({}, TypeCode::Single), "NullReferenceException: there is no value to store as Single");
}

TEST(Primitive, AnObjectOfTheRoutineEngineOrAnyOtherIsKnownByWhichObjectItIs) {
  const SkeinValue<int> depth(0, "Depth"), otherDepth(0, "Other depth");
  const SkeinTrigger exit("Exit");
  const auto files = std::make_shared<std::vector<int>>(), otherFiles = std::make_shared<std::vector<int>>();
  // The second pair reaches one vector through two pointer types; the id follows the object
  // pointed to.
  const std::pair<primitive, primitive> alike[] = {
      {Routine::WaitIDOf(SkeinValueRef<int>(depth)), Routine::WaitIDOf(SkeinValueRef<int>(depth))},
      {Routine::WaitIDOf(files), Routine::WaitIDOf(std::shared_ptr<const std::vector<int>>(files))},
  };
  // Equal contents do not make equal ids: both depths hold 0 and both vectors are empty.
  const std::pair<primitive, primitive> distinct[] = {
      {Routine::WaitIDOf(SkeinValueRef<int>(depth)), Routine::WaitIDOf(SkeinValueRef<int>(otherDepth))},
      {Routine::WaitIDOf(SkeinValueRef<int>(depth)), primitive()},
      {Routine::WaitIDOf(EventRefTo<SkeinTrigger>(exit)), primitive()},
      {Routine::WaitIDOf(files), Routine::WaitIDOf(otherFiles)},
      {Routine::WaitIDOf(files), primitive()},
  };
  for (size_t index = 0; index < std::size(alike); ++index)
    EXPECT_EQ(alike[index].first, alike[index].second) << "alike " << index;
  for (size_t index = 0; index < std::size(distinct); ++index)
    EXPECT_NE(distinct[index].first, distinct[index].second) << "distinct " << index;
  EXPECT_EQ(Routine::WaitIDOf(std::shared_ptr<int>()), primitive()) << "none has the id 0";
  EXPECT_EQ(Routine::WaitIDOf(files).int1(), 0) << "the upper four bytes are zero";
}
