#pragma once

#include "engine/engine.h"

class Button;
class DebugTools;
class Player;
class Text;

/// In the table of a part: what a button bound to that name does. Many act on the island and have no use for `self`.
#define BUTTON_ACTION(name, statement) METHOD_AS(name, static_cast<void>(self); statement)

/// The base of the parts of the developer overlay, which all sit on its root object. Their methods are what the
/// overlay's buttons call, and a part finds a button of its own by that call.
class DebugComponent : public Component {
 protected:
  Ref<DebugTools> overlay() const;
  /// Player one on the host, player two on a client.
  static Ref<Player> LocalMonarch();
  static bool IsPlaying();

  /// The label of the button whose click is bound to exactly that call.
  Text& LabelOf(const std::string& binding);
  /// Rewrites the "[_]" at the start of a label.
  void SetMark(const std::string& binding, char mark);
  void SetButtonToggleStatus(const std::string& binding, bool status) { SetMark(binding, status ? 'X' : '_'); }

  /// A copy of `prototype` beside it.
  Ref<Button> AddButton(Ref<Button> prototype, const std::string& label, std::function<void()> onClick);

  /// Adds a button for each option, in alphabetical order, and hides the prototype.
  template <class T, class Action>
  std::vector<Ref<Button>> InitializeMultiButtonPanel(Ref<Button> prototype, std::vector<Ref<T>> options,
                                                      Action onClick) {
    std::vector<std::pair<std::string, std::function<void()>>> entries;
    for (const Ref<T>& option : options) {
      if (option) entries.emplace_back(option->name(), [=] { onClick(option); });
    }
    return AddSortedButtons(prototype, std::move(entries));
  }

 private:
  std::vector<Ref<Button>> AddSortedButtons(Ref<Button> prototype,
                                            std::vector<std::pair<std::string, std::function<void()>>> entries);

  std::unordered_map<std::string, Ref<Text>> buttonTextCache;
};
