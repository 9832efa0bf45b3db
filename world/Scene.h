#pragma once

#include <vector>

#include "core/Types.h"
#include "world/Item.h"

// The level: four layers of 75 rows by 60 columns (element row * 60 + column),
// the camera's scroll position and the boss lock. The fields are public: the
// rules, the camera and the drawing read them directly.
class cScene {
public:
    // Loads the four layers from "./resources/map/" below the working directory.
    cScene();
    virtual ~cScene();
    cScene(const cScene&) = delete;
    cScene& operator=(const cScene&) = delete;

    // Each loader (re)allocates its layer of MAP_CELLS values and reads it from
    // the file: whitespace-separated decimal integers, row by row. A missing
    // file, fewer than MAP_CELLS integers or other text gives one log line
    // "Error reading map file <file>", and every value not read is 0.
    void LoadBaseMap(const char* file);
    void LoadObjectMap(const char* file);
    void LoadWalkMap(const char* file);
    void LoadOverMap(const char* file);

    // Whether a 20 x 20 (small) or 32 x 32 box with its top-left corner at
    // world pixel (x, y) lies on the map with every corner on walk value 1 or 99.
    bool IsWalkable(int x, int y, bool small) const;
    // Opens the cell and every door cell 4-connected to it.
    void OpenDoor(int column, int row);
    // Opens the box cell; the two boxes that hold an item append it to items.
    void OpenBox(int column, int row, std::vector<cItem>* items);
    // Whether the tile lies in the indoor box (columns 53-59, rows 17-39).
    bool IsIndoors(int column, int row) const;

    // The camera (world/SceneCamera.cpp).
    void GetScrollArea(int x, int y, int* area);
    void UpdateCamera(bool p1Alive, int* p1x, int* p1y, bool p2Alive, int* p2x, int* p2y);

    int* baseMap = nullptr;    // ground tiles, 1-based into the tile sheet
    int* objectMap = nullptr;  // tiles over the ground; 0 or less: none
    int* overMap = nullptr;    // tiles above the characters; 0: none
    int* walkMap = nullptr;    // WalkCell values
    int firstCol = 0;          // scrollX / 32
    int firstRow = 60;         // scrollY / 32
    int scrollX = 0;           // world x of the view's left edge
    int scrollY = 1920;        // world y of the view's top edge
    bool bossLock = false;     // the camera holds the boss arena; set once

    // True when (column, row) lies on the map.
    static bool OnMap(int column, int row);
};
