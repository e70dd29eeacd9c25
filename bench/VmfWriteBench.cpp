// Writes a generated map of about a million sides through the map writer and
// the text-file writer, as a run does, and compares the speed with plainly
// copying a file of the same size. Writing and copying take turns over
// several rounds, each into a path that does not exist yet (replacing a
// large file costs extra on some file systems, for either); the medians and
// the median of the rounds' ratios are printed.

#include <cstddef>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "BenchSupport.hpp"
#include "Common/TextSink.hpp"
#include "Tarnwick/VMF/Writer.hpp"

namespace {

using namespace tarnwick;
using namespace tarnwick::vmf;
using namespace tarnwick::bench;

constexpr int solidsPerRow = 400;
constexpr int solidCount = 166667; // six sides each

// Grid of boxes built from the six start planes, with mixed materials,
// fractional texture shifts and negative coordinates, plus logic entities.
World generatedWorld() {
    const Plane* starts[] = {&nodrawPlaneB(), &nodrawPlaneT(), &nodrawPlaneW(),
                             &nodrawPlaneE(), &nodrawPlaneN(), &nodrawPlaneS()};
    const char* materials[] = {"TOOLS/TOOLSNODRAW", "DEV/DEV_MEASUREGENERIC01B", "BRICK/BRICKWALL031D",
                               "CONCRETE/CONCRETEFLOOR028A"};
    std::vector<Brush> brushes;
    brushes.reserve(solidCount);
    for (int i = 0; i < solidCount; ++i) {
        const float x = static_cast<float>((i % solidsPerRow) * 64 - 12800);
        const float z = static_cast<float>((i / solidsPerRow) * 64 - 12800);
        const float y = static_cast<float>((i % 7) * 16) + 0.5f;
        Brush brush;
        brush.planes.reserve(6);
        for (int s = 0; s < 6; ++s) {
            Plane plane = *starts[s];
            plane.p0 = Vec3{x, y, z};
            plane.visuals.materialName = materials[(i + s) % 4];
            plane.visuals.uaxis.shift = static_cast<float>(i % 512) * 0.125f;
            plane.visuals.vaxis.shift = -static_cast<float>(s) * 3.75f;
            brush.planes.push_back(plane);
        }
        if (i % 5 == 0) {
            brush.editor = Editor{i / 5};
        }
        brushes.push_back(std::move(brush));
    }
    std::vector<Entity> entities;
    for (int i = 0; i < 20000; ++i) {
        const std::string name = "t" + std::to_string(i);
        entities.push_back(Entity{
            {EPString{"classname", "logic_relay"}, EPString{"targetname", name},
             EPVec3{"origin", {static_cast<float>(i), -4.5f, 0.25f}}, EPInt{"StartDisabled", 1},
             EPFloat{"wait", 0.5f}},
            {EConnection{"OnTrigger", "t" + std::to_string(i + 1), "Trigger", "", 0, -1},
             EConnection{"OnTrigger", name, "Disable", "", 1.5f, 1}},
            {}});
    }
    std::vector<Group> groups;
    for (int i = 0; i < solidCount / 5; ++i) {
        groups.push_back(Group{i});
    }
    return World{std::move(brushes), std::move(entities), std::move(groups)};
}

} // namespace

int main() {
    return runBench("VmfWriteBench", [] {
        const World world = generatedWorld();
        std::size_t sides = 0;
        world.brushes.forEach([&sides](const Brush& brush) { sides += brush.planes.size(); });
        const ScratchDir scratch("tarnwick-vmf-bench");
        const WriteFigures figures =
            writeAgainstCopy(scratch.path(), [&world](TextSink& sink) { showsWorld(world, sink); });
        std::printf("A world of %zu sides\n", sides);
        printWriteFigures("VMF write", figures);
    });
}
