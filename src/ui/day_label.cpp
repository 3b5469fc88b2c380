/*
 * Turns the director's day into a colour, where day types without a colour of their own count as
 * normal, and a day's number into lower-case Roman numerals.
 */
#include "ui/day_label.h"

#include "common/scene/managers.h"
#include "common/units/util.h"
#include "engine/core/utf8.h"
#include "realm/director.h"

Color ColorOfToday(Color normalDay, Color bossDay, Color recoveryDay) {
  const Ref<Director> director = Managers::Inst()->director;
  switch (director->GetDay(director->CurrentDayForSpawning())) {
    case DayType::bossDay: return bossDay;
    case DayType::recoveryDay: return recoveryDay;
    default: return normalDay;
  }
}

std::string DayNumeral(int day) { return Utf8::ToLower(Util::RomanNumeral(day)); }
