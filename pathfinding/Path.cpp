/*
 * Steers a mover from tile to tile along a route found by cAStar. FindPath builds a fresh search
 * and sets the first direction; Move then advances the pixels and, on a tile corner, either takes
 * the next step, plans again to the pending goal or reports arrival. The search object doubles as
 * the route's state: while aStar is null, Move changes nothing and returns kArrived.
 */
#include "pathfinding/Path.h"

#include "core/Types.h"
#include "pathfinding/AStar.h"

cPath::cPath() : aStar(nullptr) {
    direction = DIR_NONE;
    pendingX = -1;
    pendingY = -1;
}

cPath::~cPath() {
    ReleaseSearch();
}

void cPath::ReleaseSearch() {
    if (aStar != nullptr) {
        aStar->FreePathBuffer();
        delete aStar;
        aStar = nullptr;
    }
}

void cPath::FindPath(int* walkMap, int startX, int startY, int goalX, int goalY, int* facing) {
    if (startX == goalX && startY == goalY) {
        return;
    }
    this->walkMap = walkMap;
    // A cAStar serves one route only, since its step index is not rewound, so the old one goes
    // first.
    ReleaseSearch();
    aStar = new cAStar();
    aStar->InitPathBuffer();
    aStar->CopyWalkMap(walkMap);
    if (aStar->FindPath(startX, startY, goalX, goalY) == aStar->pathFound) {
        cellX = startX;
        cellY = startY;
        this->goalX = goalX;
        this->goalY = goalY;
        pendingX = -1;
        pendingY = -1;
        // GetNextCell writes nothing when no step is left, so both values need a start.
        int nextX = startX;
        int nextY = startY;
        aStar->GetNextCell(&nextX, &nextY);
        DirectionTo(startX, startY, nextX, nextY, facing);
    } else {
        // With the search gone, the next Move returns kArrived; facing keeps its last value.
        ReleaseSearch();
        Stop();
        pendingX = -1;
        pendingY = -1;
    }
}

void cPath::SetPendingTarget(int* walkMap, int goalX, int goalY) {
    if (goalX != this->goalX && goalY != this->goalY) {
        this->walkMap = walkMap;
        pendingX = goalX;
        pendingY = goalY;
    }
}

int cPath::Move(int speed, int* x, int* y, int* tileX, int* tileY, int* facing) {
    // Arrived (or failed) and not planned again: stay put rather than walk
    // off along the last direction with no route to read.
    if (aStar == nullptr) {
        return kArrived;
    }
    if (IsMovingDirection(direction)) {
        *x += DIRECTION_STEPS[direction][0] * speed;
        *y += DIRECTION_STEPS[direction][1] * speed;
    }
    // Both coordinates must be on a tile boundary before the route is consulted. With 32-pixel
    // tiles and speed 4, x goes from 60 to 64 and gives column 2; a speed of 5 could step over the
    // corner.
    if (*x % TILE_SIZE != 0 || *y % TILE_SIZE != 0) {
        return kMoving;
    }
    cellX = *x / TILE_SIZE;
    cellY = *y / TILE_SIZE;
    *tileX = cellX;
    *tileY = cellY;
    if (pendingX == -1 && pendingY == -1) {
        return NextStep(facing);
    }
    ReleaseSearch();
    // FindPath returns early when start equals goal and would leave the pending goal set, so this
    // case is settled here.
    if (pendingX == cellX && pendingY == cellY) {
        pendingX = -1;
        pendingY = -1;
        return kArrived;
    }
    FindPath(walkMap, cellX, cellY, pendingX, pendingY, facing);
    return kMoving;
}

bool cPath::IsStopped() const {
    return direction == DIR_NONE;
}

void cPath::Stop() {
    direction = DIR_NONE;
}

int cPath::NextStep(int* facing) {
    if (cellX == goalX && cellY == goalY) {
        ReleaseSearch();
        return kArrived;
    }
    int nextX = cellX;
    int nextY = cellY;
    if (aStar != nullptr) {
        aStar->GetNextCell(&nextX, &nextY);
    }
    DirectionTo(cellX, cellY, nextX, nextY, facing);
    return kMoving;
}

void cPath::DirectionTo(int cx, int cy, int nx, int ny, int* facing) {
    DirectionOfStep(nx - cx, ny - cy, &direction);
    *facing = direction;
}

// Tells the diagonals by equal absolute deltas: (1, -1) gives DIR_UP_RIGHT, while (2, 1) matches
// no branch and leaves the direction untouched.
void cPath::DirectionOfStep(int dx, int dy, int* direction) {
    const int adx = dx < 0 ? -dx : dx;
    const int ady = dy < 0 ? -dy : dy;
    if (dy == 0) {
        *direction = dx > 0 ? DIR_RIGHT : DIR_LEFT;
    } else if (dx == 0) {
        *direction = dy > 0 ? DIR_DOWN : DIR_UP;
    } else if (adx == ady) {
        if (dx > 0) {
            *direction = dy > 0 ? DIR_DOWN_RIGHT : DIR_UP_RIGHT;
        } else {
            *direction = dy > 0 ? DIR_DOWN_LEFT : DIR_UP_LEFT;
        }
    }
}
