#include "Platform/Render/SurfaceMarks.h"

#include <algorithm>

namespace Platform {
namespace {

std::vector<SurfaceMarks*>& Sources() {
    static std::vector<SurfaceMarks*> sources;
    return sources;
}

} // namespace

const std::vector<SurfaceMarks*>& SurfaceMarks::All() { return Sources(); }

SurfaceMarks::SurfaceMarks() { Sources().push_back(this); }

// A copy (a template instantiated) is a source of its own.
SurfaceMarks::SurfaceMarks(const SurfaceMarks&) { Sources().push_back(this); }

SurfaceMarks::~SurfaceMarks() { std::erase(Sources(), this); }

} // namespace Platform
