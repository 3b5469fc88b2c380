#pragma once

#include <span>
#include <vector>

#include "engine/animation/animator_controller.h"

/// Terms that must all hold for a transition to be taken, such as "Speed > 0.1 and not Stunned".
class TransitionCondition {
 public:
  /// What the terms are tested against.
  struct Situation {
    std::span<const float> values;  ///< By parameter index.
    float normalizedTime;
    bool reachedEnd;
  };

  /// One condition for each alternative of the text. Throws ContentError.
  static std::vector<TransitionCondition> Parse(const ContentNode& node, const AnimatorController& controller);
  static TransitionCondition AtEnd();

  bool Holds(const Situation& situation) const;
  /// The indices of the triggers that taking the transition uses up.
  const std::vector<int>& triggers() const { return _triggers; }

 private:
  enum class Subject { Parameter, Time, End };
  enum class Test { Less, LessOrEqual, Equal, NotEqual, GreaterOrEqual, Greater };

  struct Term {
    Subject subject = Subject::Parameter;
    int parameter = -1;
    Test test = Test::NotEqual;
    float operand = 0.f;

    bool Holds(const Situation& situation) const;
  };

  void AddTerm(std::span<const std::string> words, const ContentNode& node, const AnimatorController& controller);

  std::vector<Term> _terms;
  std::vector<int> _triggers;
};
