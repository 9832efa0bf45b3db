#include <limits>
#include <vector>

#include "core/Types.h"
#include "graphics/GraphicsLayer.h"
#include "platform/Rect.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "world/Character.h"
#include "world/Scene.h"

namespace {

// One column more and one row more than the view holds whole, for the cells
// cut at the edges when the scroll is not on a tile boundary.
constexpr int kWindowColumns = 21;
constexpr int kWindowRows = 16;

// Draws the tile window of one layer. tileOf(column, row, value) gives the
// tile to draw for a cell on the map, or 0 to leave the cell out.
template <class TileOf>
void DrawTileWindow(cSprite* sprite, cTexture* tiles, const cScene* scene, const int* layer,
                    TileOf tileOf) {
    const int ox = scene->scrollX % TILE_SIZE;
    const int oy = scene->scrollY % TILE_SIZE;
    const int firstCol = scene->firstCol;
    const int firstRow = scene->firstRow;
    const int lastCol = firstCol + kWindowColumns - 1;
    const int lastRow = firstRow + kWindowRows - 1;
    // A number past the end of the sheet names no tile. Without a sheet the
    // cap still keeps the source rectangle of a map's huge number in range.
    const int tileCount = tiles != nullptr ? tiles->GetHeight() / TILE_SIZE
                                           : std::numeric_limits<int>::max() / TILE_SIZE;

    for (int c = firstCol; c <= lastCol; c++) {
        if (c < 0 || c >= MAP_COLUMNS) {
            continue;
        }
        const int x = c == firstCol ? 0 : (c - firstCol) * TILE_SIZE - ox;
        const int left = c == firstCol ? ox : 0;
        const int right = c == lastCol ? ox : TILE_SIZE;
        if (right <= left) {
            continue;  // the last column when the scroll sits on a tile edge
        }
        for (int r = firstRow; r <= lastRow; r++) {
            if (r < 0 || r >= MAP_ROWS) {
                continue;
            }
            const int t = tileOf(c, r, layer[r * MAP_COLUMNS + c]);
            if (t < 1 || t > tileCount) {
                continue;
            }
            const int y = r == firstRow ? 0 : (r - firstRow) * TILE_SIZE - oy;
            const int top = (t - 1) * TILE_SIZE + (r == firstRow ? oy : 0);
            const int bottom = t * TILE_SIZE - (r == lastRow ? TILE_SIZE - oy : 0);
            if (bottom <= top) {
                continue;
            }
            Rect source;
            SetRect(&source, left, top, right, bottom);
            sprite->Draw(tiles, &source, static_cast<float>(x), static_cast<float>(y),
                         SPRITE_OPAQUE);
        }
    }
}

// Whether any player, dead ones included, stands in the indoor box.
bool AnyPlayerIndoors(const std::vector<cCharacter*>* players, const cScene* scene) {
    for (const cCharacter* player : *players) {
        int column = 0;
        int row = 0;
        player->GetTile(&column, &row);
        if (scene->IsIndoors(column, row)) {
            return true;
        }
    }
    return false;
}

}  // namespace

void cGraphicsLayer::DrawBaseLayer(cScene* scene) {
    // The ground has no holes: 0 shows the first tile.
    DrawTileWindow(sprite, tilesTexture, scene, scene->baseMap,
                   [](int, int, int t) { return t == 0 ? 1 : t; });
}

void cGraphicsLayer::DrawObjectLayer(cScene* scene) {
    DrawTileWindow(sprite, tilesTexture, scene, scene->objectMap,
                   [](int, int, int t) { return t; });
}

void cGraphicsLayer::DrawOverLayer(std::vector<cCharacter*>* players, cScene* scene) {
    // Roofs of the indoor box open for the whole view while anyone is inside.
    const bool indoors = AnyPlayerIndoors(players, scene);
    DrawTileWindow(sprite, tilesTexture, scene, scene->overMap,
                   [&](int c, int r, int t) { return indoors && scene->IsIndoors(c, r) ? 0 : t; });
}
