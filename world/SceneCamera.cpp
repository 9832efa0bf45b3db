// The camera: seven scroll areas along the level's course, each with its own
// rule for placing the view relative to the player furthest back.

#include "world/Scene.h"

namespace {

constexpr int VIEW_WIDTH = 640;
constexpr int VIEW_HEIGHT = 480;
constexpr int BOX = 32;           // a character's box
constexpr int LOWER_PART = 1088;  // the lower part of the map starts at this y
constexpr int BOSS_PAN_STEP = 4;
constexpr int MAX_STEP = 4;  // a player's step at the highest speed

struct Position {
    int x;
    int y;
};

// Which of two players in the same area is further back along the course;
// true for the first. Ties go to the second.
bool FirstIsBehind(int area, int x1, int y1, int x2, int y2) {
    switch (area) {
        case 0:
        case 3:
            return y1 > y2;
        case 1:
        case 2:
            return x1 < x2;
        default:
            return x1 > x2;
    }
}

void Clamp(int* value, int low, int high) {
    if (*value < low) {
        *value = low;
    } else if (*value > high) {
        *value = high;
    }
}

}  // namespace

void cScene::GetScrollArea(int x, int y, int* area) {
    if (0 <= x && x <= 448 && y >= LOWER_PART) {
        *area = 0;
    } else if (448 < x && x <= 744 && y >= LOWER_PART) {
        *area = 1;
    } else if (x > 744 && y >= LOWER_PART) {
        *area = 2;
    } else if (y < LOWER_PART && x >= 1504) {
        *area = 3;
    } else if (1376 < x && x < 1504) {
        *area = 4;
    } else if (!bossLock && 672 <= x && x <= 1376) {
        *area = 5;
    } else {
        *area = 6;
    }
}

void cScene::UpdateCamera(bool p1Alive, int* p1x, int* p1y, bool p2Alive, int* p2x, int* p2y) {
    int newX = scrollX;
    int newY = scrollY;

    // The camera follows the player further back; the other one bounds the
    // vertical scroll.
    Position lead{0, 0};
    Position other{0, 0};
    int area = 6;
    if (p1Alive && p2Alive) {
        int area1 = 0;
        int area2 = 0;
        GetScrollArea(*p1x, *p1y, &area1);
        GetScrollArea(*p2x, *p2y, &area2);
        bool firstLeads = false;
        if (area1 == area2) {
            area = area1;
            firstLeads = FirstIsBehind(area, *p1x, *p1y, *p2x, *p2y);
        } else {
            area = area1 < area2 ? area1 : area2;
            firstLeads = area1 < area2;
        }
        const Position one{*p1x, *p1y};
        const Position two{*p2x, *p2y};
        lead = firstLeads ? one : two;
        other = firstLeads ? two : one;
    } else if (p1Alive || p2Alive) {
        lead = p1Alive ? Position{*p1x, *p1y} : Position{*p2x, *p2y};
        other = lead;
        GetScrollArea(lead.x, lead.y, &area);
    } else {
        return;  // the game ends before a camera update without a living player
    }

    switch (area) {
        case 0:
            newX = 0;
            newY = lead.y - 352;
            Clamp(&newY, 992, 1888);
            break;
        case 1:
            newX = 2 * lead.x - 896;
            newY = 992;
            break;
        case 2:
            newX = lead.x - 160;
            if (newX > 1280) {
                newX = 1280;
            }
            newY = 992;
            break;
        case 3:
            newX = 1280;
            newY = static_cast<int>((lead.y - LOWER_PART) * 1.5 + 992.0);
            if (newY < 0) {
                newY = 0;
            }
            break;
        case 4:
            newX = 1280 - 2 * (1504 - lead.x);
            if (newX > 1280) {
                newX = 1280;
            }
            newY = 0;
            break;
        case 5:
            newX = lead.x - 348;
            if (newX < 640) {
                newX = 640;
            }
            newY = 0;
            break;
        default:  // the boss arena: lock on and pan to the left edge
            bossLock = true;
            newY = 0;
            if (newX > 0) {
                newX -= BOSS_PAN_STEP;
                if (newX < 0) {
                    newX = 0;
                }
            }
            break;
    }

    scrollX = newX;
    if (bossLock) {
        scrollY = newY;
    } else {
        // The other player bounds the vertical scroll while the old view held
        // it. Players move before the camera runs, so one pushing against the
        // top edge stands up to one step above it: it still counts as on the
        // edge, or the view would stop following the one behind.
        int oy = other.y;
        if (scrollY - MAX_STEP <= oy && oy < scrollY) {
            oy = scrollY;
        }
        const int o = oy - scrollY;
        const int n = oy - newY;
        if (0 <= o && o <= VIEW_HEIGHT) {
            if (n < 0) {
                scrollY = oy;  // its top at the view's top edge
            } else if (!(o == VIEW_HEIGHT && n > VIEW_HEIGHT)) {
                scrollY = newY;
            }
        }
    }

    if (p1Alive) {
        Clamp(p1x, scrollX, scrollX + VIEW_WIDTH - BOX);
        Clamp(p1y, scrollY, scrollY + VIEW_HEIGHT - BOX);
    }
    if (p2Alive) {
        Clamp(p2x, scrollX, scrollX + VIEW_WIDTH - BOX);
        Clamp(p2y, scrollY, scrollY + VIEW_HEIGHT - BOX);
    }

    firstCol = scrollX / BOX;
    firstRow = scrollY / BOX;
}
