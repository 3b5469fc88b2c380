#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

/// Pairs agents with jobs at the lowest total cost, by the Hungarian method in Munkres' form. Among equally cheap
/// pairings it always picks the same one, and it allocates nothing once it has seen its largest problem.
class JobAssigner {
 public:
  /// What it costs to give a job to an agent. Lower is better, and negative costs are fine.
  using ComputeCost = std::function<int(int agent, int job)>;

  /// The job of each agent. An entry of numJobs or more means that the agent is left without one.
  std::vector<int> Compute(int numAgents, int numJobs, const ComputeCost& costFunction);

  /// Log the state of the last problem, for when an assignment looks wrong.
  void ShowCostMatrix() const;
  void ShowMaskMatrix() const;

 private:
  /// Starred zeros are the pairing so far; primed zeros are candidates for improving it.
  enum class Mark : uint8_t { Plain, Star, Prime };

  struct Cell {
    int row;
    int col;
  };

  void ResizeMatrices(int numRows, int numCols);
  void Run();
  std::vector<int> GetAssignments() const;

  void SubtractRowMinimum();
  void StarZeros();
  int CoverStarColumns();
  std::optional<Cell> FindPathStart();
  void AddAndSubtractMinimum();
  void AugmentPath(Cell start);

  std::optional<Cell> FindNonCoveredZero() const;
  int FindInRow(int row, Mark mark) const;
  int FindStarInColumn(int col) const;
  int MinUncovered() const;
  int CountCoveredColumns() const;
  void ClearCover();
  void ErasePrimes();

  size_t IndexOf(int row, int col) const { return static_cast<size_t>(row) * _nCols + col; }

  /// A row for each agent, and at least as many columns: those past the real jobs cost nothing and stand for no job.
  int _nRows = 0;
  int _nCols = 0;
  std::vector<int> _cost;
  std::vector<Mark> _mask;
  std::vector<uint8_t> _rowCover;
  std::vector<uint8_t> _colCover;
  std::vector<Cell> _path;
};
