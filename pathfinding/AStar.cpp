#include "pathfinding/AStar.h"

#include <cstdlib>

namespace {

constexpr int kStraightCost = 10;
constexpr int kDiagonalCost = 14;
// Past this the marks start again from a cleared table.
constexpr int kMarkLimit = 1000000;
constexpr int kFirstMark = 10;

int Abs(int v) {
    return v < 0 ? -v : v;
}

bool OnGrid(int column, int row) {
    return column >= 0 && column < cAStar::kColumns && row >= 0 && row < cAStar::kRows;
}

// The eight neighbours in the order they are visited.
struct Neighbour {
    int dx, dy, cost;
};
constexpr Neighbour kNeighbours[8] = {
    {-1, -1, kDiagonalCost}, {0, -1, kStraightCost}, {1, -1, kDiagonalCost}, {-1, 0, kStraightCost},
    {1, 0, kStraightCost},   {-1, 1, kDiagonalCost}, {0, 1, kStraightCost},  {1, 1, kDiagonalCost},
};

}  // namespace

cAStar::cAStar()
    : closedMark(kFirstMark),
      pathFound(1),
      pathNone(0),
      cellOpen(1),
      cellBlocked(0),
      stepCount(0),
      pathBuffer(nullptr),
      nextCellIndex(1) {
    for (auto& column : listMark) {
        for (int& mark : column) {
            mark = 0;
        }
    }
}

cAStar::~cAStar() {
    std::free(pathBuffer);
}

void cAStar::InitPathBuffer() {
    std::free(pathBuffer);
    pathBuffer = static_cast<int*>(std::malloc(sizeof(int)));
}

void cAStar::FreePathBuffer() {
    std::free(pathBuffer);
    pathBuffer = nullptr;
}

void cAStar::CopyWalkMap(const int* walkMap) {
    // Local copies of the two values and the grid's own order let the
    // compiler keep this loop tight: it runs once per planned route.
    const uint8_t open = static_cast<uint8_t>(cellOpen);
    const uint8_t blocked = static_cast<uint8_t>(cellBlocked);
    for (int c = 0; c < kColumns; c++) {
        uint8_t* column = walkGrid[c];
        for (int r = 0; r < kRows; r++) {
            column[r] = walkMap[r * kColumns + c] == WALK_FREE ? open : blocked;
        }
    }
}

void cAStar::Place(int position, int node, int cost) {
    openHeap[position] = node;
    heapCost[position] = cost;
    heapPosition[node] = position;
}

// The sinking entry is carried in a hole: each step is the swap of the rule
// with one store fewer, so the order is the same.
void cAStar::Sink(int u, int count) {
    const int node = openHeap[u];
    const int cost = heapCost[u];
    for (;;) {
        const int left = 2 * u;
        int v = u;
        int vCost = cost;
        if (left + 1 <= count) {
            if (cost >= heapCost[left]) {
                v = left;
                vCost = heapCost[left];
            }
            if (vCost >= heapCost[left + 1]) {
                v = left + 1;
            }
        } else if (left <= count && cost >= heapCost[left]) {
            v = left;
        }
        if (v == u) {
            break;
        }
        Place(u, openHeap[v], heapCost[v]);
        u = v;
    }
    Place(u, node, cost);
}

template <bool tiesRise>
void cAStar::Rise(int m) {
    const int node = openHeap[m];
    const int cost = heapCost[m];
    while (m != 1) {
        const int parent = m / 2;
        const bool rises = tiesRise ? cost <= heapCost[parent] : cost < heapCost[parent];
        if (!rises) {
            break;
        }
        Place(m, openHeap[parent], heapCost[parent]);
        m = parent;
    }
    Place(m, node, cost);
}

int cAStar::FindPath(int startX, int startY, int goalX, int goalY) {
    if (!OnGrid(startX, startY) || !OnGrid(goalX, goalY)) {
        return pathNone;
    }
    if (walkGrid[goalX][goalY] == cellBlocked) {
        return pathNone;
    }
    // The start is closed at once, so it could never be "reached" as a goal.
    if (startX == goalX && startY == goalY) {
        return pathNone;
    }
    if (closedMark > kMarkLimit) {
        for (auto& column : listMark) {
            for (int& mark : column) {
                mark = 0;
            }
        }
        closedMark = kFirstMark;
    }
    closedMark += 2;
    const int openMark = closedMark - 1;

    stepCount = 0;
    costSoFar[startX][startY] = 0;
    nodeX[1] = startX;
    nodeY[1] = startY;
    Place(1, 1, 0);  // the start's cost is never compared
    int count = 1;
    int lastNode = 0;

    for (;;) {
        if (count == 0) {
            return pathNone;
        }
        const int px = nodeX[openHeap[1]];
        const int py = nodeY[openHeap[1]];
        listMark[px][py] = closedMark;
        Place(1, openHeap[count], heapCost[count]);
        count--;
        Sink(1, count);

        // A straight neighbour passes when it is on the grid and open; a
        // diagonal one when both straight cells beside it pass too, so these
        // four also settle every corner test.
        const bool up = py > 0 && walkGrid[px][py - 1] == cellOpen;
        const bool down = py + 1 < kRows && walkGrid[px][py + 1] == cellOpen;
        const bool left = px > 0 && walkGrid[px - 1][py] == cellOpen;
        const bool right = px + 1 < kColumns && walkGrid[px + 1][py] == cellOpen;
        const int base = costSoFar[px][py];
        // Row above, own row, row below; left to right within each.
        const bool passes[8] = {
            up && left && walkGrid[px - 1][py - 1] == cellOpen,
            up,
            up && right && walkGrid[px + 1][py - 1] == cellOpen,
            left,
            right,
            down && left && walkGrid[px - 1][py + 1] == cellOpen,
            down,
            down && right && walkGrid[px + 1][py + 1] == cellOpen,
        };
        for (int i = 0; i < 8; i++) {
            if (!passes[i]) {
                continue;
            }
            const int a = px + kNeighbours[i].dx;
            const int b = py + kNeighbours[i].dy;
            if (listMark[a][b] == closedMark) {
                continue;
            }
            const int cost = base + kNeighbours[i].cost;
            if (listMark[a][b] != openMark) {
                const int node = ++lastNode;
                nodeX[node] = a;
                nodeY[node] = b;
                nodeOfCell[a][b] = node;
                costSoFar[a][b] = cost;
                remainingEstimate[node] = 10 * (Abs(a - goalX) + Abs(b - goalY));
                totalCost[node] = cost + remainingEstimate[node];
                fromX[a][b] = px;
                fromY[a][b] = py;
                Place(count + 1, node, totalCost[node]);
                Rise<true>(count + 1);
                count++;
                listMark[a][b] = openMark;
            } else if (cost < costSoFar[a][b]) {
                fromX[a][b] = px;
                fromY[a][b] = py;
                costSoFar[a][b] = cost;
                // The cell's one entry; every open cell has exactly one.
                const int node = nodeOfCell[a][b];
                const int position = heapPosition[node];
                totalCost[node] = cost + remainingEstimate[node];
                heapCost[position] = totalCost[node];
                Rise<false>(position);
            }
        }

        if (listMark[goalX][goalY] == openMark) {
            break;
        }
    }

    int steps = 0;
    for (int c = goalX, r = goalY; c != startX || r != startY;) {
        const int pc = fromX[c][r];
        r = fromY[c][r];
        c = pc;
        steps++;
    }
    int* grown = static_cast<int*>(std::realloc(pathBuffer, sizeof(int) * 2 * steps));
    if (grown == nullptr) {
        return pathNone;  // the old buffer stays for FreePathBuffer
    }
    pathBuffer = grown;
    stepCount = steps;
    int k = steps;
    for (int c = goalX, r = goalY; k > 0; k--) {
        pathBuffer[2 * k - 2] = c;
        pathBuffer[2 * k - 1] = r;
        const int pc = fromX[c][r];
        r = fromY[c][r];
        c = pc;
    }
    return pathFound;
}

void cAStar::GetNextCell(int* column, int* row) {
    if (nextCellIndex < 1 || nextCellIndex > stepCount) {
        return;
    }
    *column = pathBuffer[2 * nextCellIndex - 2];
    *row = pathBuffer[2 * nextCellIndex - 1];
    nextCellIndex++;
}

int cAStar::GetStepX(int k) const {
    return k >= 1 && k <= stepCount ? pathBuffer[2 * k - 2] : -1;
}

int cAStar::GetStepY(int k) const {
    return k >= 1 && k <= stepCount ? pathBuffer[2 * k - 1] : -1;
}
