#pragma once
// A description of everything a runtime holds after a load, one object a line: name, tag,
// layer, activity, parent, local placement (floats exactly), components in order with their
// enabled flag and every setting's value. References read as the labels of the objects and
// components they name, so two runtimes built the same way describe themselves the same way.
// Template originals that settings name are described after the scene's objects.
#include <string>

namespace glint {
class Runtime;
}

namespace glint::test {

std::string DescribeState(const Runtime& rt);

}  // namespace glint::test
