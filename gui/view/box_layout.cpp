#include "gui/view/box_layout.h"

#include "gui/view/view.h"

namespace {

// Filling from the bottom right corner keeps these fixed distances.
constexpr int32_t RIGHT_MARGIN = 10;
constexpr int32_t LEFTWARD_SPACING = 15;

Rect RectAt(Point position, const CView& child) {
    return Rect::FromSize(position.x, position.y, child.Width(), child.Height());
}

const Rect* FindObstacle(const Rect& candidate, std::span<const Rect> obstacles) {
    const auto found =
        std::find_if(obstacles.begin(), obstacles.end(), [&](const Rect& rect) { return rect.Intersects(candidate); });
    return found == obstacles.end() ? nullptr : &*found;
}

// Steps past one obstacle after another. A row passes each at most once, and each starts at most one row, unless a
// negative spacing leads back into it; the search gives up then.
template <typename Step>
Point FindFreePlace(Point place, const CView& child, std::span<const Rect> obstacles, Step stepPast) {
    for (size_t steps = (obstacles.size() + 1) * (obstacles.size() + 1); steps > 0; --steps) {
        const Rect* obstacle = FindObstacle(RectAt(place, child), obstacles);
        if (!obstacle) {
            break;
        }
        place = stepPast(*obstacle, place.y);
    }
    return place;
}

} // namespace

void CBoxLayout::Layout(CView& view) {
    const bool fromBottomRight = m_directionMode == FROM_BOTTOM_RIGHT;
    std::vector<Rect> obstacles;
    std::vector<CView*> flowing;
    for (CView* child = fromBottomRight ? view.GetLastChild() : view.GetFirstChild(); child;
         child = fromBottomRight ? child->GetPrevSibling() : child->GetNextSibling()) {
        if (child->ExcludeFromLayout()) {
            obstacles.push_back(RectAt({child->X(), child->Y()}, *child));
        } else {
            flowing.push_back(child);
        }
    }

    for (CView* child : flowing) {
        const Point place = fromBottomRight ? FindPlaceFromBottomRight(view, *child, obstacles)
                                            : FindPlaceFromTopLeft(view, *child, obstacles);
        child->SetPosition(place.x, place.y);
        obstacles.push_back(RectAt(place, *child));
    }
    m_contentHeight = MeasureContentHeight(view);
}

Point CBoxLayout::FindPlaceFromTopLeft(const CView& view, const CView& child, std::span<const Rect> obstacles) const {
    return FindFreePlace(m_margin, child, obstacles, [&](const Rect& obstacle, int32_t y) {
        const int32_t x = obstacle.right + m_spacing.x;
        return x + child.Width() <= view.Width() ? Point{x, y} : Point{m_margin.x, obstacle.bottom + m_spacing.y};
    });
}

Point CBoxLayout::FindPlaceFromBottomRight(const CView& view, const CView& child,
                                           std::span<const Rect> obstacles) const {
    const Point corner{view.Width() - RIGHT_MARGIN - child.Width(), view.Height() - child.Height()};
    return FindFreePlace(corner, child, obstacles, [&](const Rect& obstacle, int32_t y) {
        const int32_t x = obstacle.left - child.Width() - LEFTWARD_SPACING;
        return x >= 0 ? Point{x, y} : Point{m_margin.x, obstacle.bottom + m_spacing.y};
    });
}

int32_t CBoxLayout::MeasureContentHeight(const CView& view) const {
    int32_t top = INT32_MAX;
    int32_t bottom = INT32_MIN;
    for (const CView* child = view.GetFirstChild(); child && child->Visible(); child = child->GetNextSibling()) {
        top = std::min(top, child->Y());
        bottom = std::max(bottom, child->Y() + child->Height());
    }
    return bottom > top ? bottom - top + 2 * m_margin.y : 0;
}
