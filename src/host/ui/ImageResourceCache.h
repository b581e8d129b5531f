// Decoded images of a ResourceManager's PNG resources, by name, decoded once. Tool buttons ask it
// for their icons at every paint. A name with no resource gives a null image, remembered too.
#pragma once

#include "host/ui/canvasor/Image.h"

#include <map>
#include <string>
#include <utility>

namespace orvui::utility {

class ResourceManager;

class CanvasorImageResourceCache {
public:
    canvasor::FileImageP GetImage(ResourceManager const& resources, std::string const& name) const;
    void Clear() { images_.clear(); }

private:
    mutable std::map<std::pair<ResourceManager const*, std::string>, canvasor::FileImageP> images_;
};

} // namespace orvui::utility
