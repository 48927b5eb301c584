/*
 * Ties each SDL texture to the renderer it was made on, through a process-wide table of living
 * devices by id. A DeviceTexture keeps the id instead of a pointer, so it can tell that its device
 * is gone.
 */
#include "platform/render/render_device.h"

#include <algorithm>
#include <unordered_map>

#include <SDL.h>

namespace glint {
namespace {
std::unordered_map<int, RenderDevice*>& devices() {
    static std::unordered_map<int, RenderDevice*> d;
    return d;
}
// Starts at 1 because 0 in a DeviceTexture means no device.
int nextDeviceId = 1;
}  // namespace

RenderDevice::RenderDevice(SDL_Renderer* renderer, bool owned)
    : renderer_(renderer), owned_(owned), id_(nextDeviceId++) {
    devices()[id_] = this;
}

RenderDevice::~RenderDevice() {
    devices().erase(id_);
    // Textures go while their renderer still exists; a borrowed renderer lives on and would
    // otherwise keep them.
    for (SDL_Texture* t : textures_) SDL_DestroyTexture(t);
    if (owned_ && renderer_) SDL_DestroyRenderer(renderer_);
}

RenderDevice* RenderDevice::Find(int id) {
    auto it = devices().find(id);
    return it == devices().end() ? nullptr : it->second;
}

SDL_Texture* DeviceTexture::Get(const RenderDevice& device) const {
    return device_ == device.id() ? texture_ : nullptr;
}

void DeviceTexture::Set(RenderDevice& device, SDL_Texture* texture) {
    Reset();
    if (!texture) return;
    device_ = device.id();
    texture_ = texture;
    device.textures_.push_back(texture);
}

void DeviceTexture::Reset() {
    if (!texture_) return;
    // A released device has already destroyed the texture, so then only the handle is cleared.
    if (RenderDevice* d = RenderDevice::Find(device_)) {
        std::erase(d->textures_, texture_);
        SDL_DestroyTexture(texture_);
    }
    texture_ = nullptr;
    device_ = 0;
}

}  // namespace glint
