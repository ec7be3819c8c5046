/*
 * Answers a table view's questions about sizes, counts and templates by looking up the section in
 * the data list. The per-section getters go through Section, which returns null for an index
 * outside the list, so they fall back to zero or to no template. When a row or header is
 * displayed, Label writes its position into the object's name and text.
 */
#include "ui/main/SampleTableViewDataSource.h"

#include <string>

#include "platform/core/SceneObject.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/Text.h"

ENGINE_REFLECT(SampleTableViewDataSource) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(sectionSpacing);
    ENGINE_FIELD(topPadding);
    ENGINE_FIELD(bottomPadding);
}

namespace {

void Label(TableViewCell* cell, const std::string& name) {
    if (!cell) return;
    cell->sceneObject()->SetName(name);
    if (auto* text = cell->sceneObject()->GetComponentInChildren<Engine::UI::Text>(true)) text->SetText(name);
}

}  // namespace

// The pointer refers into data and must not be kept across a change to that vector.
const SampleTableViewDataSource::SectionData* SampleTableViewDataSource::Section(int section) const {
    if (section < 0 || section >= static_cast<int>(data.size())) return nullptr;
    return &data[static_cast<std::size_t>(section)];
}

int SampleTableViewDataSource::GetNumberOfRows(int section) {
    const SectionData* s = Section(section);
    return s ? s->numberOfRows : 0;
}

float SampleTableViewDataSource::GetHeaderHeight(Direction, int section) {
    const SectionData* s = Section(section);
    // A section without a header template reports 0 even if its headerHeight is set.
    return s && s->header ? s->headerHeight : 0.0f;
}

// The row index is ignored: the rows of one section share one height.
float SampleTableViewDataSource::GetRowHeight(Direction, int section, int) {
    const SectionData* s = Section(section);
    return s ? s->cellHeight : 0.0f;
}

float SampleTableViewDataSource::GetRowSpacing(int section) {
    const SectionData* s = Section(section);
    return s ? s->spacing : 0.0f;
}

TableViewCell* SampleTableViewDataSource::GetSectionHeaderPrefab(int section) {
    const SectionData* s = Section(section);
    return s ? s->header.Get() : nullptr;
}

TableViewCell* SampleTableViewDataSource::GetCellPrefab(int section, int) {
    const SectionData* s = Section(section);
    return s ? s->cell.Get() : nullptr;
}

void SampleTableViewDataSource::HandleCellDisplayed(TableViewCell* cell, int section, int row) {
    // Section 1, row 4 becomes "Content 1:4".
    Label(cell, Engine::Format("Content {0}:{1}", section, row));
}

void SampleTableViewDataSource::HandleHeaderDisplayed(TableViewCell* cell, int section) {
    Label(cell, Engine::Format("Header {0}", section));
}
