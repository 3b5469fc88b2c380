/*
 * Solves the assignment problem on a matrix with one row per agent. Compute fills the matrix, Run
 * works on it until every row has a starred zero, and GetAssignments reads the stars' columns.
 * After a first greedy pairing, each round of Run covers the starred columns, searches for a zero
 * from which the pairing can grow, shifts costs while there is none, and then adds one star. All
 * steps share the members, so a cost function must not call Compute on the same object.
 */
#include "citizens/jobs/job_assigner.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>

#include "engine/engine.h"

std::vector<int> JobAssigner::Compute(int numAgents, int numJobs, const ComputeCost& costFunction) {
  // Three agents and two jobs give three columns, the last left at cost 0. As every column is then
  // used, exactly one agent goes without, however dear the real jobs are.
  ResizeMatrices(numAgents, std::max(numAgents, numJobs));
  for (int agent = 0; agent < numAgents; ++agent) {
    for (int job = 0; job < numJobs; ++job) _cost[IndexOf(agent, job)] = costFunction(agent, job);
  }
  Run();
  return GetAssignments();
}

void JobAssigner::ResizeMatrices(int numRows, int numCols) {
  _nRows = numRows;
  _nCols = numCols;
  // IndexOf multiplies by _nCols, so the sizes must be set before this line.
  _cost.assign(IndexOf(numRows, 0), 0);
  _mask.assign(_cost.size(), Mark::Plain);
  _rowCover.assign(numRows, 0);
  _colCover.assign(numCols, 0);
}

void JobAssigner::Run() {
  SubtractRowMinimum();
  StarZeros();
  // Each round adds one star, so the loop ends after at most _nRows rounds.
  while (CoverStarColumns() < _nRows) {
    std::optional<Cell> start;
    while (!(start = FindPathStart())) AddAndSubtractMinimum();
    AugmentPath(*start);
  }
}

std::vector<int> JobAssigner::GetAssignments() const {
  std::vector<int> assignments(_nRows);
  for (int row = 0; row < _nRows; ++row) assignments[row] = FindInRow(row, Mark::Star);
  return assignments;
}

void JobAssigner::SubtractRowMinimum() {
  for (int row = 0; row < _nRows; ++row) {
    const std::span costs = std::span(_cost).subspan(IndexOf(row, 0), _nCols);
    // Costs of 7, 4 and 9 become 3, 0 and 5. Every full pairing uses each row once, so all totals
    // fall by the same amount and the cheapest stays the cheapest.
    const int minimum = *std::min_element(costs.begin(), costs.end());
    for (int& cost : costs) cost -= minimum;
  }
}

void JobAssigner::StarZeros() {
  for (int row = 0; row < _nRows; ++row) {
    for (int col = 0; col < _nCols && !_rowCover[row]; ++col) {
      if (_cost[IndexOf(row, col)] != 0 || _colCover[col]) continue;
      _mask[IndexOf(row, col)] = Mark::Star;
      _rowCover[row] = _colCover[col] = 1;
    }
  }
  // The covers served here as marks for rows and columns already taken. The search gives them
  // another meaning and has to start with none.
  ClearCover();
}

int JobAssigner::CoverStarColumns() {
  for (int col = 0; col < _nCols; ++col) {
    if (FindStarInColumn(col) >= 0) _colCover[col] = 1;
  }
  // No column holds two stars, so this count is also the size of the pairing.
  return CountCoveredColumns();
}

// Primes uncovered zeros until one turns up in a row without a star: from there the pairing can grow by one.
std::optional<JobAssigner::Cell> JobAssigner::FindPathStart() {
  while (const std::optional<Cell> zero = FindNonCoveredZero()) {
    _mask[IndexOf(zero->row, zero->col)] = Mark::Prime;
    const int starCol = FindInRow(zero->row, Mark::Star);
    if (starCol < 0) return zero;
    // Covering the row and freeing the star's column opens that column's other zeros to the
    // search. Each such step covers one more row, so the search comes to an end.
    _rowCover[zero->row] = 1;
    _colCover[starCol] = 0;
  }
  return std::nullopt;
}

// Makes a new uncovered zero without changing which pairing is the cheapest.
void JobAssigner::AddAndSubtractMinimum() {
  // FindPathStart has just found no uncovered zero, and costs never drop below zero after the row
  // step, so this minimum is positive.
  const int minimum = MinUncovered();
  for (int row = 0; row < _nRows; ++row) {
    for (int col = 0; col < _nCols; ++col) {
      // With a minimum of 2, an uncovered 5 becomes 3 and a 4 covered both ways becomes 6. Cells
      // covered once keep their value, so stars and primes stay on zeros.
      if (_rowCover[row]) _cost[IndexOf(row, col)] += minimum;
      if (!_colCover[col]) _cost[IndexOf(row, col)] -= minimum;
    }
  }
}

// Follows primes and stars in turn from the start, then lets the primes of that path take the stars' place.
void JobAssigner::AugmentPath(Cell start) {
  _path.assign(1, start);
  // A star met here lost its column cover when a zero in its row was primed, so the row search
  // below finds that prime. The path ends at a prime whose column has no star.
  for (int row = FindStarInColumn(start.col); row >= 0; row = FindStarInColumn(_path.back().col)) {
    _path.push_back({row, _path.back().col});
    _path.push_back({row, FindInRow(row, Mark::Prime)});
  }
  for (const Cell cell : _path) {
    Mark& mark = _mask[IndexOf(cell.row, cell.col)];
    // The path has one more prime than stars: prime, star, prime turns one pair into two.
    mark = mark == Mark::Star ? Mark::Plain : Mark::Star;
  }
  ClearCover();
  ErasePrimes();
}

std::optional<JobAssigner::Cell> JobAssigner::FindNonCoveredZero() const {
  for (int row = 0; row < _nRows; ++row) {
    if (_rowCover[row]) continue;
    for (int col = 0; col < _nCols; ++col) {
      if (!_colCover[col] && _cost[IndexOf(row, col)] == 0) return Cell{row, col};
    }
  }
  return std::nullopt;
}

// A result of -1 means no such mark, which FindPathStart takes as a row still unpaired.
int JobAssigner::FindInRow(int row, Mark mark) const {
  for (int col = 0; col < _nCols; ++col) {
    if (_mask[IndexOf(row, col)] == mark) return col;
  }
  return -1;
}

int JobAssigner::FindStarInColumn(int col) const {
  for (int row = 0; row < _nRows; ++row) {
    if (_mask[IndexOf(row, col)] == Mark::Star) return row;
  }
  return -1;
}

int JobAssigner::MinUncovered() const {
  int minimum = std::numeric_limits<int>::max();
  for (int row = 0; row < _nRows; ++row) {
    if (_rowCover[row]) continue;
    for (int col = 0; col < _nCols; ++col) {
      if (!_colCover[col]) minimum = std::min(minimum, _cost[IndexOf(row, col)]);
    }
  }
  return minimum;
}

int JobAssigner::CountCoveredColumns() const {
  return static_cast<int>(std::count(_colCover.begin(), _colCover.end(), 1));
}

void JobAssigner::ClearCover() {
  std::fill(_rowCover.begin(), _rowCover.end(), 0);
  std::fill(_colCover.begin(), _colCover.end(), 0);
}

void JobAssigner::ErasePrimes() { std::replace(_mask.begin(), _mask.end(), Mark::Prime, Mark::Plain); }

// These are the costs as Run has left them after its additions and subtractions, so they need not
// match what the cost function returned.
void JobAssigner::ShowCostMatrix() const {
  std::string text;
  for (int row = 0; row < _nRows; ++row) {
    text += "\n   ";
    for (int col = 0; col < _nCols; ++col) text += Format("{0} ", _cost[IndexOf(row, col)]);
  }
  Log::Info("{0}", text);
}

// The top line holds the column covers. Each line below starts with its row cover, followed by the
// marks: 0 for Plain, 1 for Star, 2 for Prime.
void JobAssigner::ShowMaskMatrix() const {
  std::string text = "\n    ";
  for (const int cover : _colCover) text += Format(" {0}", cover);
  for (int row = 0; row < _nRows; ++row) {
    text += Format("\n  {0}  ", static_cast<int>(_rowCover[row]));
    for (int col = 0; col < _nCols; ++col) text += Format("{0} ", static_cast<int>(_mask[IndexOf(row, col)]));
  }
  Log::Info("{0}", text);
}
