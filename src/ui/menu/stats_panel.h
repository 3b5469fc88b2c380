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

  /// Five statistics with their values. An index outside the five rows throws.
  struct StatSet {
    void Set(int index, Stat stat, float value) {
      *std::array{&stat0, &stat1, &stat2, &stat3, &stat4}[Row(index)] = stat;
      *std::array{&val0, &val1, &val2, &val3, &val4}[Row(index)] = value;
    }
    Stat GetStat(int index) const { return std::array{stat0, stat1, stat2, stat3, stat4}[Row(index)]; }
    float GetVal(int index) const { return std::array{val0, val1, val2, val3, val4}[Row(index)]; }
    bool operator==(const StatSet&) const = default;

    Stat stat0{}, stat1{}, stat2{}, stat3{}, stat4{};
    float val0 = 0.f, val1 = 0.f, val2 = 0.f, val3 = 0.f, val4 = 0.f;

   private:
    static size_t Row(int index) {
      if (index < 0 || index >= RowCount) throw std::invalid_argument("A set of statistics has rows 0 to 4");
      return static_cast<size_t>(index);
    }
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
