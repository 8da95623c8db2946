/*
 * Holds the catalogue's tables against one another, so that a name, group or step entered in one
 * list without its counterpart elsewhere fails a test. The rows from CatalogueRows() are the
 * reference: the read and write orders, the groups, the labels and the quality presets are
 * compared with them, mostly by looking a name up with FindCatalogueRow and treating null as
 * unknown. The tests keep their tallies in local sets and maps and share no state, so they can run
 * in any order. Since the checks run in loops, their messages carry the name of the entry that
 * failed.
 */
#include "core/catalogue/Catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>

namespace morvane {
namespace {

// The catalogue is declared once; these checks keep its separate lists agreeing with the rows.

TEST(CatalogueData, ControlNamesAndLabelsAreUnique) {
    // One set takes controls, labels and up-down names together, so a label that repeats some
    // control's name fails just as two equal controls do.
    std::set<std::string_view> names;
    for (const CatalogueRow& row : CatalogueRows()) {
        EXPECT_TRUE(names.insert(row.control).second) << row.control;
        // Empty stands for a row without a label. Inserting it would make the second such row fail
        // as a duplicate.
        if (!row.label.empty()) {
            EXPECT_TRUE(names.insert(row.label).second) << row.label;
        }
        if (!row.upDown.empty()) {
            EXPECT_TRUE(names.insert(row.upDown).second) << row.upDown;
        }
    }
    for (const CatalogueLabel& label : CatalogueLabels()) {
        EXPECT_TRUE(names.insert(label.name).second) << label.name;
    }
}

TEST(CatalogueData, ReadOrderReadsEveryReadableRowOnce) {
    // Counted per name, so that a row read twice shows as 2 and one left out as 0.
    std::map<std::string_view, int> visits;
    int decisions = 0;
    for (const ReadStep& step : ReadOrder()) {
        ASSERT_NE(FindCatalogueRow(step.control), nullptr) << step.control;
        if (step.action == ReadAction::Row)
            ++visits[step.control];
        else
            ++decisions;
    }
    EXPECT_EQ(decisions, 1);
    for (const CatalogueRow& row : CatalogueRows()) {
        // operator[] gives 0 for a row that no step named, so a row with ReadRule::None passes
        // only if it is absent from the order.
        EXPECT_EQ(visits[row.control], row.read == ReadRule::None ? 0 : 1) << row.control;
    }
}

TEST(CatalogueData, WriteOrderWritesEveryWritableRowOnce) {
    std::map<std::string_view, int> writes;
    // Kept in the order met, because the comparison at the end is about sequence as well as
    // membership.
    std::vector<std::string_view> extendedSteps;
    const auto steps = WriteOrder();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const CatalogueRow* row = FindCatalogueRow(steps[i].control);
        // The row is dereferenced below, so an unknown name has to end the test here rather than
        // be recorded and passed over.
        ASSERT_NE(row, nullptr) << steps[i].control;
        switch (steps[i].action) {
        case WriteAction::Row:
            ++writes[row->control];
            break;
        case WriteAction::ExtendedQualityRow:
            // Tallied together with the plain rows: a control listed under both actions would
            // reach 2 and fail below.
            ++writes[row->control];
            extendedSteps.push_back(row->control);
            EXPECT_EQ(row->group, "GroupBox6") << row->control;
            break;
        case WriteAction::HeroTraceCommandLine:
            EXPECT_EQ(row->control, "hero_trace");
            break;
        case WriteAction::ConsoleBinding:
            // The binding belongs right after the password line.
            ASSERT_GT(i, 0u);
            // The index is unsigned, so i - 1 would wrap to a huge number at i = 0. The assertion
            // above has to come first.
            EXPECT_EQ(steps[i - 1].control, "dev_console_password");
            EXPECT_EQ(steps[i - 1].action, WriteAction::Row);
            break;
        }
    }
    for (const CatalogueRow& row : CatalogueRows()) {
        EXPECT_EQ(writes[row.control], row.write == WriteRule::None ? 0 : 1) << row.control;
    }
    // Comparing vectors makes the order count: two of these steps swapped would fail here, though
    // each is still written once.
    EXPECT_EQ(extendedSteps,
              (std::vector<std::string_view>{"gfx_dynamic_lights", "gfx_noshadows", "gfx_depth_tex_resolution",
                                             "gfx_texture_mip", "gfx_quality_ex"}));
}

TEST(CatalogueData, RowsFitTheirKinds) {
    for (const CatalogueRow& row : CatalogueRows()) {
        // Most checks below print just the two values, so the trace is what tells which row they
        // belong to.
        SCOPED_TRACE(std::string(row.control));
        switch (row.kind) {
        case ControlKind::Slider:
            EXPECT_GT(row.maximum, 0);
            EXPECT_GE(row.initialNumber, 0);
            EXPECT_LE(row.initialNumber, row.maximum);
            // Every position must have a text to write.
            if (row.read == ReadRule::Lookup) {
                // Positions start at 0, hence the extra one: a maximum of 4 needs five texts.
                EXPECT_EQ(row.table.size(), static_cast<std::size_t>(row.maximum) + 1);
            }
            break;
        case ControlKind::ChoiceList:
            EXPECT_FALSE(row.items.empty());
            // The cast turns a negative index into a huge number, so -1 fails just like an index
            // past the end. With two items, 0 and 1 pass.
            EXPECT_LT(static_cast<std::size_t>(row.initialNumber), row.items.size());
            break;
        case ControlKind::NumberField:
            EXPECT_FALSE(row.upDown.empty());
            EXPECT_LE(row.minimum, row.initialNumber);
            EXPECT_LE(row.initialNumber, row.maximum);
            EXPECT_GT(row.maxChars, 0);
            EXPECT_TRUE(row.HasExitCorrection());
            EXPECT_FALSE(row.label.empty());
            break;
        case ControlKind::EditableList:
        case ControlKind::TextField:
            EXPECT_GT(row.maxChars, 0);
            EXPECT_TRUE(row.HasExitCorrection());
            EXPECT_FALSE(row.label.empty());
            break;
        case ControlKind::CheckBox:
            EXPECT_TRUE(row.label.empty());
            EXPECT_FALSE(row.caption.empty());
            break;
        case ControlKind::ColourSwatch:
            EXPECT_FALSE(row.label.empty());
            break;
        }
        if (row.read == ReadRule::Scaled || row.write == WriteRule::Scaled) {
            EXPECT_TRUE(row.scale == 10 || row.scale == 100 || row.scale == 1000);
        }
        // The table's size is checked in the slider case alone, so a lookup row of another kind
        // would escape that check without this one.
        if (row.read == ReadRule::Lookup || row.write == WriteRule::Lookup) {
            EXPECT_EQ(row.kind, ControlKind::Slider);
        }
        if (row.read != ReadRule::None) {
            EXPECT_FALSE(row.variable.empty());
        }
    }
}

TEST(CatalogueData, EveryRowStandsInAGroupOfItsPage) {
    // Filled completely before the rows and labels are examined, since both loops look their group
    // up here.
    std::map<std::string_view, std::string_view> pageOfGroup;
    for (const CatalogueGroup& group : CatalogueGroups()) {
        EXPECT_TRUE(std::any_of(CataloguePages().begin(), CataloguePages().end(), [&](const CataloguePage& page) {
            return page.name == group.page;
        })) << group.name;
        pageOfGroup[group.name] = group.page;
    }
    for (const CatalogueRow& row : CatalogueRows()) {
        // Asserted before the lookup below, because operator[] would insert an unknown group with
        // an empty page and report a wrong page instead of a missing group.
        ASSERT_TRUE(pageOfGroup.contains(row.group)) << row.control;
        EXPECT_EQ(pageOfGroup[row.group], row.page) << row.control;
    }
    for (const CatalogueLabel& label : CatalogueLabels()) {
        EXPECT_EQ(pageOfGroup[label.group], label.page) << label.name;
        const CatalogueRow* below = FindCatalogueRow(label.beforeControl);
        ASSERT_NE(below, nullptr) << label.name;
        // A label names the control it stands before. Both must lie in one group.
        EXPECT_EQ(below->group, label.group);
    }
}

TEST(CatalogueData, QualityPresetsMatchTheListAndTheExtendedGroup) {
    const CatalogueRow* list = FindCatalogueRow("gfx_quality");
    ASSERT_NE(list, nullptr);
    // Presets and list items are matched by number alone. Adding an item to the list calls for a
    // preset as well.
    EXPECT_EQ(QualityPresets().size(), list->items.size());
    for (const QualityPresetColumn& column : QualityPresetColumns()) {
        const CatalogueRow* control = FindCatalogueRow(column.extendedControl);
        ASSERT_NE(control, nullptr) << column.extendedControl;
        EXPECT_EQ(control->variable, column.variable);
        EXPECT_EQ(control->group, "GroupBox6");
    }
}

TEST(CatalogueData, ExtendedQualitySwitchEnablesItsGroupWithArrowsAndLabels) {
    const auto controls = ExtendedQualityControls();
    const std::set<std::string_view> names(controls.begin(), controls.end());
    EXPECT_EQ(names, (std::set<std::string_view>{"GroupBox6", "gfx_dynamic_lights", "gfx_noshadows",
                                                 "gfx_depth_tex_resolution", "gfx_texture_mip", "UpDown3",
                                                 "gfx_quality_ex", "Label16", "Label17", "Label18"}));
    // The set swallows repeats, so the comparison above would accept a name listed twice. Equal
    // sizes rule that out.
    EXPECT_EQ(names.size(), controls.size());
}

} // namespace
} // namespace morvane
