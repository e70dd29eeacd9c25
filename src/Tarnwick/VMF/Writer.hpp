#pragma once

// The VMF text of a map, streamed into a sink block by block so that a large
// map is never held whole: a list made on demand is walked once, each element
// made just before its text. Lines end in CR LF, written at the start of each
// line; closing braces follow the last text of their block.
//
// Two things would give a map that no reader can load, and both are refused
// with a fatal error before they reach the sink: a text holding a double
// quote, a carriage return or a line feed, and a number that is NaN or
// infinite. A solid that holds a model fault raises it when it is reached.
// A failure while an element is made passes on the same way. The sink may
// then hold the first part of the map.

#include "Common/TextSink.hpp"
#include "Tarnwick/VMF/VMF.hpp"

namespace tarnwick::vmf {

void showsWorld(const World& world, TextSink& out);
// Not called by the run: a writer operation, exercised by tests/Tarnwick/VMF/WriterTest.cpp and BundledModelsTest.cpp.
void showsSolid(const Brush& brush, TextSink& out);
// Not called by the run: a writer operation, exercised by tests/Tarnwick/LevelParts/LevelPartsTest.cpp.
void showsSide(const Plane& plane, TextSink& out);
// Called by nothing, run or test: its text is showsWorld's groups, which tests/Tarnwick/VMF/WriterTest.cpp covers.
void showsGroup(const Group& group, TextSink& out);
// Called by nothing, run or test: its text is showsWorld's editor blocks, which WriterTest.cpp covers.
void showsEditor(const Editor& editor, TextSink& out);
// Not called by the run: a writer operation, exercised by tests/Tarnwick/VMF/WriterTest.cpp and CellGridTest.cpp.
void showsEntity(const Entity& entity, TextSink& out);
// Called by nothing, run or test: its text is showsWorld's entity properties, which WriterTest.cpp covers.
void showsProperty(const EntityProperty& property, TextSink& out);
// Called by nothing, run or test: its text is showsWorld's connections, which WriterTest.cpp covers.
void showsConnection(const EConnection& connection, TextSink& out);

} // namespace tarnwick::vmf
