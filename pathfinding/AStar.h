#pragma once

#include <cstdint>

#include "core/Types.h"

// Grid A* over a copy of the walk layer, in which only walk value 1 is open.
// Straight steps cost 10, diagonal steps 14, and a diagonal is refused when
// either cell beside it is blocked. One object serves one route: construct,
// InitPathBuffer, CopyWalkMap, FindPath once, GetNextCell per step,
// FreePathBuffer, delete. The exact heap order decides which of several
// equal routes comes out, so it must not be "improved".
//
// Per-cell tables are indexed [column][row]; heap positions and node ids run
// from 1 (0 is unused).
class cAStar {
public:
    static constexpr int kColumns = MAP_COLUMNS;
    static constexpr int kRows = MAP_ROWS;
    static constexpr int kCells = MAP_CELLS;

    cAStar();
    cAStar(const cAStar&) = delete;
    cAStar& operator=(const cAStar&) = delete;
    // Frees the path buffer if the owner has not (FreePathBuffer nulls it).
    virtual ~cAStar();

    // Room for one int; FindPath resizes it to the found route.
    void InitPathBuffer();
    // walkGrid becomes open where the layer (kCells ints, row * 60 + column) holds 1.
    void CopyWalkMap(const int* walkMap);
    // pathFound or pathNone. A blocked goal, a start equal to the goal and a
    // cell off the grid give pathNone at once; so does a route whose buffer
    // cannot be grown.
    int FindPath(int startX, int startY, int goalX, int goalY);
    // The step nextCellIndex, then advances; past the last step nothing is
    // written.
    void GetNextCell(int* column, int* row);
    // The column / row of step k (1..stepCount); -1 outside that range.
    int GetStepX(int k) const;
    int GetStepY(int k) const;
    void FreePathBuffer();

    int closedMark;  // listMark of a closed cell; closedMark - 1: on the open list
    const int pathFound;
    const int pathNone;
    const int cellOpen;
    const int cellBlocked;
    uint8_t walkGrid[kColumns][kRows];
    int openHeap[kCells + 1];  // node ids, a min-heap on totalCost from position 1
    int listMark[kColumns][kRows];
    int nodeX[kCells + 1];  // by node id
    int nodeY[kCells + 1];
    int fromX[kColumns][kRows];  // parent of the cell
    int fromY[kColumns][kRows];
    int totalCost[kCells + 1];  // by node id
    int costSoFar[kColumns][kRows];
    int remainingEstimate[kCells + 1];  // by node id
    int stepCount;                      // steps of the route: start excluded, goal included
    int* pathBuffer;                    // stepCount (column, row) pairs, the goal last
    int nextCellIndex;                  // from 1

private:
    // Speed only, never a different order: the cost of the entry at each heap
    // position, mirrored so comparisons need no lookup through the node id,
    // and the node of each open cell with its heap position, so re-parenting
    // needs no scan.
    int heapCost[kCells + 1];
    int heapPosition[kCells + 1];
    int nodeOfCell[kColumns][kRows];

    void Place(int position, int node, int cost);
    void Sink(int position, int count);
    // Rises while its cost is below its parent's, or equal too when ties rise.
    template <bool tiesRise>
    void Rise(int position);
};
