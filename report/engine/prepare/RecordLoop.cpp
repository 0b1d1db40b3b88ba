// The engine's record loop over data bands (PrintDataBandRows) and its
// group check (HandleGroupChange).
#include "report/engine/prepare/TfrxEngine.h"

#include "report/engine/TfrxBands.h"
#include "report/engine/TfrxDataSet.h"
#include "report/engine/TfrxUserDataSet.h"
#include "report/engine/prepare/EngineLoop.h"
#include "report/engine/prepare/PageBands.h"

namespace jx::engine {

void TfrxEngine::PrintDataBandRows(const QList<TfrxDataBand*>& bands) {
    for (TfrxDataBand* band : bands) {
        if (Terminated) return;
        RunDataBand(*band);
    }
}

bool TfrxEngine::PassesFilter(TfrxDataBand& band) {
    if (band.Filter.trimmed().isEmpty()) return true;
    const jx::script::Value v = Calc(band.Filter, &band);
    return !v.isNull() && v.toBool();
}

bool TfrxEngine::DetailCheck(TfrxDataBand& band, const DataBandLinks& links) {
    // Without PrintIfDetailEmpty a record whose details have no rows is left out.
    if (band.PrintIfDetailEmpty || links.SubBands.isEmpty()) return true;
    bool checked = false;
    for (TfrxDataBand* sub : links.SubBands) {
        RestoreDataBand(*sub);
        TfrxDataSet* dataSet = sub->DataSet();
        if (!dataSet) continue;
        checked = true;
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next())
            if (PassesFilter(*sub)) return true;
    }
    return !checked;
}

void TfrxEngine::RunDataBand(TfrxDataBand& band) {
    // Each run of the band's loop (a detail band runs once per master
    // record) starts from the band as designed.
    RestoreDataBand(band);
    TfrxDataSet* dataSet = band.DataSet();
    if (!dataSet) return;
    const DataBandLinks& links = FBands->LinksOf(band);
    Loop loop{&band, &links, {}, 0, {}, -1};
    FLoops.push_back(&loop);
    struct Pop {
        TfrxEngine& engine;
        Loop& loop;
        ~Pop() {
            for (int keep : loop.groupKeeps) engine.EndKeep(keep);
            engine.EndKeep(loop.footerKeep);
            engine.FLoops.pop_back();
        }
    } pop{*this, loop};

    dataSet->First();
    band.FLineN = 1;
    band.FLineThrough = 1;
    for (;;) {
        while (!dataSet->Eof() && !Terminated) {
            // Rows of the counter are blank rows, not records: no filter
            // or detail check picks among them, and they have no details.
            const bool blankRow = dataSet == band.VirtualDataSet();
            if (blankRow || (PassesFilter(band) && DetailCheck(band, links))) {
                const int headerKeep = loop.rows == 0 && band.KeepHeader ? BeginKeep() : -1;
                if (loop.rows == 0) {
                    ShowBand(links.Header);
                    loop.groupValues.clear();
                    loop.groupKeeps.clear();
                    for (const GroupLink& g : links.Groups) {
                        loop.groupValues.push_back(Calc(g.Header->Condition, g.Header));
                        loop.groupKeeps.push_back(g.Header->KeepTogether ? BeginKeep() : -1);
                        ShowBand(g.Header);
                    }
                } else if (!links.Groups.empty()) {
                    HandleGroupChange(band);
                }
                if (band.KeepFooter) {
                    EndKeep(loop.footerKeep);
                    loop.footerKeep = BeginKeep();
                }
                CurLine = band.FLineN;
                CurLineThrough = band.FLineThrough;
                const int rowKeep = band.KeepTogether ? BeginKeep() : -1;
                ShowBand(&band);
                if (!blankRow) PrintDataBandRows(links.SubBands);
                EndKeep(rowKeep);
                EndKeep(headerKeep);
                if (band.FooterAfterEach) ShowFooter(links.Footer);
                ++loop.rows;
                ++band.FLineN;
                ++band.FLineThrough;
            }
            dataSet->Next();
            if (band.RowCount() != 0 && band.FLineN > band.RowCount()) break;
        }
        // A by-record-count fill resumes the loop over the band's counter.
        if (Terminated || !EndOfDataFill(band)) break;
        dataSet = band.DataSet();
    }

    if (loop.rows > 0 && !Terminated) {
        ShowGroupFooters(loop, 0);
        if (!band.FooterAfterEach) ShowFooter(links.Footer);
    }
}

void TfrxEngine::HandleGroupChange(TfrxDataBand& band) {
    Loop& loop = *FLoops.back();
    const std::vector<GroupLink>& groups = loop.links->Groups;
    std::size_t changed = groups.size();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (Calc(groups[i].Header->Condition, groups[i].Header) != loop.groupValues[i]) {
            changed = i;
            break;
        }
    }
    if (changed == groups.size()) return;

    // The ending groups' footers see the last record of those groups.
    TfrxDataSet* dataSet = band.DataSet();
    const bool movedBack = dataSet->Prior();
    GroupBreakFill(band, *groups[changed].Header);
    ShowGroupFooters(loop, changed);
    if (movedBack) dataSet->Next();
    for (std::size_t j = changed; j < groups.size() && !Terminated; ++j) {
        loop.groupValues[j] = Calc(groups[j].Header->Condition, groups[j].Header);
        loop.groupKeeps[j] = groups[j].Header->KeepTogether ? BeginKeep() : -1;
        ShowBand(groups[j].Header);
    }
    band.FLineN = 1;
}

void TfrxEngine::ShowGroupFooters(Loop& loop, std::size_t from) {
    const std::vector<GroupLink>& groups = loop.links->Groups;
    for (std::size_t j = groups.size(); j-- > from;) {
        ShowFooter(groups[j].Footer);
        if (j < loop.groupKeeps.size()) {
            EndKeep(loop.groupKeeps[j]);
            loop.groupKeeps[j] = -1;
        }
    }
}

void TfrxEngine::ShowFooter(TfrxBand* footer) {
    if (!footer) return;
    ShowBand(footer);
    FAggregates.ResetContainer(*footer);
}

} // namespace jx::engine
