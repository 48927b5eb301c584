#pragma once
// A GPU-side copy of an image belongs to one SDL renderer. Assets outlive runtimes (and so their
// renderers), so each copy remembers which device made it and is dropped once that device is gone.
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace glint {

class RenderDevice {
public:
    RenderDevice(SDL_Renderer* renderer, bool owned);  // registers itself under a new id, never reused
    ~RenderDevice();  // frees every texture made on it; the renderer too when owned
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }  // not owned unless `owned` was given
    int id() const { return id_; }  // 1 and up, unique in the process
    static RenderDevice* Find(int id);  // nullptr once released

private:
    friend class DeviceTexture;
    SDL_Renderer* renderer_;
    bool owned_;
    int id_;
    std::vector<SDL_Texture*> textures_;
};

// One texture on one device; stale (null) after that device is released.
class DeviceTexture {
public:
    DeviceTexture() = default;
    ~DeviceTexture() { Reset(); }
    DeviceTexture(const DeviceTexture&) = delete;
    DeviceTexture& operator=(const DeviceTexture&) = delete;

    SDL_Texture* Get(const RenderDevice& device) const;  // null unless set on that very device
    void Set(RenderDevice& device, SDL_Texture* texture);  // takes ownership; drops the old one; null just resets
    void Reset();  // destroys the texture if its device still lives; null afterwards

private:
    int device_ = 0;
    SDL_Texture* texture_ = nullptr;
};

}  // namespace glint
