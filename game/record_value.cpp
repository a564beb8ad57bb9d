/*
 * Clamps a record line's number to 0..maxScore before narrowing it.
 */
#include "game/record_value.h"

#include "game/food.h"
#include "machine/conversions.h"

namespace game {

Int recordValue(std::string_view line) {
  const double value = machine::textValueOrInfinity(line);
  // Negated so that a NaN would also give 0.
  if (!(value > 0)) return 0;
  if (value > maxScore) return maxScore;
  return static_cast<Int>(machine::roundDown(value));
}

}  // namespace game
