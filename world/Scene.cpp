#include "world/Scene.h"

#include <fstream>
#include <string>
#include <vector>

#include "core/Log.h"

namespace {

// (Re)allocates a layer, zero-filled, and reads up to MAP_CELLS integers into
// it. Values not read stay 0: a blocked walk cell and no tile in the other
// layers. Reading stops at the first thing that is not an integer (an
// out-of-range number included), so bad files cost one log line, never a hang.
void LoadLayer(int** layer, const char* file) {
    delete[] * layer;
    *layer = new int[MAP_CELLS]();

    int count = 0;
    // Opening a null name is undefined; it reads as a missing file.
    std::ifstream in;
    if (file != nullptr) {
        in.open(file);
    }
    if (in.is_open()) {
        int value = 0;
        while (count < MAP_CELLS && in >> value) {
            (*layer)[count++] = value;
        }
    }
    if (count < MAP_CELLS) {
        cLog::GetInstance();
        std::string message = "Error reading map file ";
        message += file != nullptr ? file : "";
        cLog::Write(message.c_str());
    }
}

bool Passable(int walkValue) {
    return walkValue == WALK_FREE || walkValue == WALK_OCCUPIED;
}

}  // namespace

cScene::cScene() {
    firstCol = 0;
    firstRow = 60;
    scrollX = firstCol * TILE_SIZE;
    scrollY = firstRow * TILE_SIZE;
    bossLock = false;
    LoadBaseMap("./resources/map/basemap.txt");
    LoadObjectMap("./resources/map/objectmap.txt");
    LoadWalkMap("./resources/map/walkmap.txt");
    LoadOverMap("./resources/map/overmap.txt");
}

cScene::~cScene() {
    delete[] baseMap;
    delete[] objectMap;
    delete[] overMap;
    delete[] walkMap;
}

void cScene::LoadBaseMap(const char* file) {
    LoadLayer(&baseMap, file);
}

void cScene::LoadObjectMap(const char* file) {
    LoadLayer(&objectMap, file);
}

void cScene::LoadWalkMap(const char* file) {
    LoadLayer(&walkMap, file);
}

void cScene::LoadOverMap(const char* file) {
    LoadLayer(&overMap, file);
}

bool cScene::OnMap(int column, int row) {
    return column >= 0 && column < MAP_COLUMNS && row >= 0 && row < MAP_ROWS;
}

bool cScene::IsWalkable(int x, int y, bool small) const {
    const int last = (small ? 20 : 32) - 1;
    // Corners in the order top-left, bottom-left, top-right, bottom-right.
    for (int i = 0; i < 2; i++) {
        for (int j = 0; j < 2; j++) {
            int cornerX = x + last * i;
            int cornerY = y + last * j;
            if (cornerX < 0 || cornerY < 0 || cornerX >= MAP_COLUMNS * TILE_SIZE ||
                cornerY >= MAP_ROWS * TILE_SIZE) {
                return false;
            }
            if (!Passable(walkMap[(cornerY / TILE_SIZE) * MAP_COLUMNS + cornerX / TILE_SIZE])) {
                return false;
            }
        }
    }
    return true;
}

void cScene::OpenDoor(int column, int row) {
    if (!OnMap(column, row)) {
        return;
    }
    // Depth first with an explicit stack: a whole map of door cells would be
    // too deep for recursion. The opened set is the 4-connected door region.
    std::vector<int> pending;
    auto open = [&](int cell) {
        walkMap[cell] = WALK_FREE;
        objectMap[cell] = 0;
        pending.push_back(cell);
    };
    open(row * MAP_COLUMNS + column);
    while (!pending.empty()) {
        int cell = pending.back();
        pending.pop_back();
        int c = cell % MAP_COLUMNS;
        int r = cell / MAP_COLUMNS;
        // Right, left, below, above; no wrap from column 59 to column 0.
        const int neighbours[4][2] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
        for (const auto& n : neighbours) {
            if (OnMap(n[0], n[1]) && walkMap[n[1] * MAP_COLUMNS + n[0]] == WALK_DOOR) {
                open(n[1] * MAP_COLUMNS + n[0]);
            }
        }
    }
}

void cScene::OpenBox(int column, int row, std::vector<cItem>* items) {
    if (!OnMap(column, row)) {
        return;
    }
    walkMap[row * MAP_COLUMNS + column] = WALK_FREE;
    objectMap[row * MAP_COLUMNS + column] = 0;
    // The two boxes that hold something; the item lies on the box's tile.
    if (column == 54 && row == 28) {
        items->push_back(cItem(ITEM_UPGRADE_1, column * TILE_SIZE, row * TILE_SIZE));
    } else if (column == 51 && row == 3) {
        items->push_back(cItem(ITEM_UPGRADE_0, column * TILE_SIZE, row * TILE_SIZE));
    }
}

bool cScene::IsIndoors(int column, int row) const {
    return column >= 53 && row >= 17 && row <= 39;
}
