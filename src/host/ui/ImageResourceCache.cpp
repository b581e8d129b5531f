// Decoding resources once.
#include "host/ui/ImageResourceCache.h"

#include "host/ui/ResourceManager.h"
#include "host/ui/canvasor/SupplierInterface.h"

namespace orvui::utility {

// Keyed by the manager's address and the name together, so two managers that both hold a resource
// of one name get separate entries.
canvasor::FileImageP CanvasorImageResourceCache::GetImage(ResourceManager const& resources,
                                                          std::string const& name) const {
    auto key = std::make_pair(&resources, name);
    auto found = images_.find(key);
    if (found != images_.end()) {
        return found->second;
    }
    std::string bytes = resources.GetResource("png", name);
    canvasor::FileImageP image;
    // An empty resource leaves the image empty, and that empty image is stored too, so a missing
    // icon is looked up once and not again until Clear.
    if (!bytes.empty()) {
        canvasor::CairoSupplier supplier;
        image = supplier.MakeFileImage(bytes);
    }
    images_.emplace(std::move(key), image);
    return image;
}

} // namespace orvui::utility
