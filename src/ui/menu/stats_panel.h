#pragma once

#include "engine/engine.h"
#include "routine/handles.h"

class CanvasGroup;
class Image;
class LocalizedText;
class Text;
enum class Stat;

/// Sums a reign up in five rows of statistics that come in one by one and count up.
class StatsPanel : public Component {
 public:
  static constexpr int RowCount = 5;

  /// An index outside the five rows throws.
  class StatSet {
   public:
    void Set(int index, Stat stat, float value) { _rows.at(index) = {stat, value}; }
    Stat GetStat(int index) const { return _rows.at(index).first; }
    float GetVal(int index) const { return _rows.at(index).second; }
    bool operator==(const StatSet&) const = default;

   private:
    std::array<std::pair<Stat, float>, RowCount> _rows{};
  };

  Ref<CanvasGroup> canvasGroup;
  std::array<Ref<Text>, RowCount> statsInOrder;
  std::array<Ref<LocalizedText>, RowCount> labelsInOrder;
  std::array<Ref<Image>, RowCount> backingImagesInOrder;
  // In real seconds: between rows, and between the label, backing and number of a row.
  float statFadeInterval = 1.f;
  float elementFadeInterval = 0.5f;
  float elementFadeDuration = 0.5f;
  float lingerDuration = 5.f;
  float panelFadeDuration = 0.5f;

  /// Shows a set, and takes whether to hide the panel afterwards.
  ISkein<StatSet, bool> Play();
  /// Takes the delay.
  ISkein<float> LingerAndHide();

 private:
  Routine::Steps Play_(StatSet stats, bool hide);
  Routine::Steps LingerAndHide_(float delay);
  void StartRow(int row, int total);
  void ClearRows();
  void StopAnimations();

  ISkein<StatSet, bool> play;
  ISkein<float> lingerAndHide;
  /// The fades and count-ups of the set on show.
  std::vector<ISkein<>> _animations;
};
