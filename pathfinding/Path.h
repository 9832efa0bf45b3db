#pragma once

class cAStar;

// Walks one mover along a route on the tile grid: plans it with cAStar over the
// walk layer, moves the mover's pixel position by its speed each call, and at
// every tile boundary takes the next step, re-plans to a pending goal or
// reports arrival. The mover must stand on a tile corner when a route is
// planned and its speed must divide 32.
//
// Every "out direction" is the mover's facing: each direction the route takes
// is written there too; Stop and a failed search leave it alone.
class cPath {
public:
    // Results of Move and NextStep.
    static constexpr int kMoving = 1;
    static constexpr int kArrived = 2;

    cPath();
    cPath(const cPath&) = delete;
    cPath& operator=(const cPath&) = delete;
    virtual ~cPath();

    // Plans a route over walkMap (4500 ints, not owned, kept for re-plans).
    // A start equal to the goal changes nothing; no route stops the route.
    void FindPath(int* walkMap, int startX, int startY, int goalX, int goalY, int* direction);
    // Notes a goal to re-plan to at the next tile boundary, but only when it
    // differs from the current goal in both column and row.
    void SetPendingTarget(int* walkMap, int goalX, int goalY);
    // One step of the mover: kMoving or kArrived (then the caller stops the
    // route). Called again after arrival without a new route, it moves nothing
    // and gives kArrived.
    int Move(int speed, int* x, int* y, int* tileX, int* tileY, int* direction);
    bool IsStopped() const;
    // Only the direction becomes DIR_NONE; the search object stays.
    void Stop();
    // At a tile boundary: arrival (kArrived) or the next step (kMoving).
    int NextStep(int* direction);
    // Sets the direction from the cell (cx, cy) to its neighbour (nx, ny);
    // a delta that is no straight or diagonal line keeps the old direction.
    void DirectionTo(int cx, int cy, int nx, int ny, int* direction);
    // The rule behind DirectionTo, shared with whoever turns to face a tile:
    // *direction becomes the direction of the tile delta (dx, dy), a zero
    // delta facing left, and stays as it was for any other slope.
    static void DirectionOfStep(int dx, int dy, int* direction);

    int cellX = 0;  // the cell last reached
    int cellY = 0;
    int goalX = 0;
    int goalY = 0;
    int pendingX;  // goal for the next boundary; -1, -1 when none
    int pendingY;
    int direction;           // a Direction; DIR_NONE when stopped
    cAStar* aStar;           // the current route's search, owned; null when none
    int* walkMap = nullptr;  // not owned

private:
    void ReleaseSearch();
};
