/*
 * Turns the text of a transition's condition into terms and tests them against an animator's
 * current values. Parse splits the text into alternatives and hands the words of each term to
 * AddTerm, which resolves parameter names to indices once, so that Holds only has to compare
 * floats. A condition is thus tied to the order of the controller's parameters at the time of
 * parsing.
 */
#include "engine/animation/transition_condition.h"

#include <sstream>

#include "engine/engine.h"

// 'and' binds tighter than 'or': 'Speed > 0.1 and not Stunned or end' gives two conditions, the
// first with two terms and the second with one. An empty text, or a dangling 'and' or 'or', leaves
// a term without words, which AddTerm rejects.
std::vector<TransitionCondition> TransitionCondition::Parse(const ContentNode& node,
                                                            const AnimatorController& controller) {
  std::vector<TransitionCondition> alternatives(1);
  std::vector<std::string> term;
  std::istringstream text(node.text());
  for (std::string word; text >> word;) {
    if (word != "and" && word != "or") {
      term.push_back(word);
      continue;
    }
    // The exchange empties `term` for the next words, and the temporary it returns outlives the
    // call, so the span stays valid.
    alternatives.back().AddTerm(std::exchange(term, {}), node, controller);
    if (word == "or") alternatives.emplace_back();
  }
  alternatives.back().AddTerm(term, node, controller);
  return alternatives;
}

TransitionCondition TransitionCondition::AtEnd() {
  TransitionCondition condition;
  // The default test, 'not equal to 0', makes this hold once the end is reached.
  condition._terms.push_back({Subject::End});
  return condition;
}

void TransitionCondition::AddTerm(std::span<const std::string> words, const ContentNode& node,
                                  const AnimatorController& controller) {
  static const std::map<std::string, Test> tests = {
      {"<", Test::Less},      {"<=", Test::LessOrEqual},    {"==", Test::Equal},
      {"!=", Test::NotEqual}, {">=", Test::GreaterOrEqual}, {">", Test::Greater}};
  Term term;
  const bool isNegated = words.size() == 2 && words[0] == "not";
  // 'not X' becomes 'X == 0', while a bare 'X' keeps the default 'X != 0'.
  if (isNegated) {
    term.test = Test::Equal;
  } else if (words.size() == 3 && tests.contains(words[1])) {
    term.test = tests.at(words[1]);
    term.operand = Content::Read<float>(node.WithText(words[2]));
  } else if (words.size() != 1) {
    node.Fail(Format("'{0}' is no condition; comparisons are written with spaces, as in 'Speed > 0.1'", node.text()));
  }

  const std::string& subject = words[isNegated ? 1 : 0];
  if (subject == "end") {
    term.subject = Subject::End;
  } else if (subject == "time") {
    term.subject = Subject::Time;
  } else {
    term.parameter = controller.IndexOfParameter(subject);
    if (term.parameter < 0) node.Fail(Format("unknown animator parameter '{0}'", subject));
    const bool isTrigger = controller.parameters()[term.parameter].type == AnimatorParameter::Type::Trigger;
    // A negated trigger holds while the trigger is unset, so there is nothing to use up.
    if (isTrigger && !isNegated) _triggers.push_back(term.parameter);
  }
  _terms.push_back(term);
}

bool TransitionCondition::Holds(const Situation& situation) const {
  return std::all_of(_terms.begin(), _terms.end(), [&](const Term& term) { return term.Holds(situation); });
}

bool TransitionCondition::Term::Holds(const Situation& situation) const {
  const float value = subject == Subject::Parameter ? situation.values[parameter]
                      : subject == Subject::Time    ? situation.normalizedTime
                                                    : static_cast<float>(situation.reachedEnd);
  switch (test) {
    case Test::Less: return value < operand;
    case Test::LessOrEqual: return value <= operand;
    case Test::Equal: return value == operand;
    case Test::NotEqual: return value != operand;
    case Test::GreaterOrEqual: return value >= operand;
    case Test::Greater: return value > operand;
  }
  return false;
}
