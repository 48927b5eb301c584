#pragma once
// What every drawn component shares: sorting layer and order, visibility, and the geometry it
// hands to the frame's draw list. Sorting layers are named in level data; the id is what code
// such as the lights changes at run time.
#include <string>

#include "platform/scene/component.h"

namespace glint {

class DrawList;

class Renderer : public Component {
public:
    // Settings
    std::string sortingLayerName;  // empty: use sortingLayerID
    int sortingLayerID = 0;
    int sortingOrder = 0;

    void setSortingLayerName(const std::string& name);  // logs an error for an unknown layer
    void setSortingLayerID(int id);
    int sortingLayerOrder() const;  // position of its layer in the project's list

    // Seen by some camera in the last render.
    bool isVisible() const { return visible_; }

    // Appends this renderer's world-space triangles (at most one item).
    virtual void Build(DrawList& out) = 0;

    void OnEnable() override;
    void OnDisable() override;
    void OnSettingsEdited() override { ResolveSortingLayer(); }

protected:
    void ResolveSortingLayer();

private:
    friend class RenderSystem;
    bool visible_ = false;
    bool listed_ = false;  // in the render system's list
};

}  // namespace glint
