#include "report/engine/prepare/PageBands.h"

#include "report/engine/TfrxReportPage.h"

#include <algorithm>

namespace jx::engine {

int DataBandLevel(const TfrxDataBand& band) {
    if (qobject_cast<const TfrxSubdetailData*>(&band)) return 3;
    if (qobject_cast<const TfrxDetailData*>(&band)) return 2;
    return 1;
}

namespace {

template <typename T>
void takeFirst(T*& slot, TfrxBand* band) {
    if (auto* typed = qobject_cast<T*>(band); typed && !slot) slot = typed;
}

} // namespace

PageBands::PageBands(const TfrxReportPage& page) {
    QList<TfrxBand*> bands;
    for (TfrxComponent* c : page.Objects())
        if (auto* band = qobject_cast<TfrxBand*>(c)) bands.push_back(band);
    std::stable_sort(bands.begin(), bands.end(), [](TfrxBand* a, TfrxBand* b) { return a->Top() < b->Top(); });

    for (TfrxBand* band : bands) {
        if (TfrxChild* child = band->ChildBand(); child && !FChildParents.contains(child))
            FChildParents.insert(child, band);
    }

    std::vector<TfrxDataBand*> open; // data bands above, outermost first
    TfrxHeader* pendingHeader = nullptr;
    std::vector<TfrxGroupHeader*> pendingGroups;
    for (TfrxBand* band : bands) {
        takeFirst(Title, band);
        takeFirst(Summary, band);
        takeFirst(PageHeader, band);
        takeFirst(PageFooter, band);
        takeFirst(ColumnHeader, band);
        takeFirst(ColumnFooter, band);
        takeFirst(Overlay, band);
        if (auto* header = qobject_cast<TfrxHeader*>(band)) {
            pendingHeader = header;
        } else if (auto* group = qobject_cast<TfrxGroupHeader*>(band)) {
            pendingGroups.push_back(group);
        } else if (auto* data = qobject_cast<TfrxDataBand*>(band)) {
            const int level = DataBandLevel(*data);
            while (!open.empty() && DataBandLevel(*open.back()) >= level) open.pop_back();
            if (open.empty()) Masters.push_back(data);
            else FLinks[open.back()].SubBands.push_back(data);
            DataBandLinks& links = FLinks[data];
            links.Header = pendingHeader;
            if (pendingHeader) FOwners.insert(pendingHeader, data);
            for (TfrxGroupHeader* g : pendingGroups) {
                links.Groups.push_back({g, nullptr});
                FOwners.insert(g, data);
            }
            pendingHeader = nullptr;
            pendingGroups.clear();
            FOwners.insert(data, data);
            open.push_back(data);
        } else if (auto* footer = qobject_cast<TfrxFooter*>(band)) {
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                DataBandLinks& links = FLinks[*it];
                if (links.Footer) continue;
                links.Footer = footer;
                FOwners.insert(footer, *it);
                break;
            }
        } else if (auto* groupFooter = qobject_cast<TfrxGroupFooter*>(band)) {
            bool placed = false;
            for (auto it = open.rbegin(); it != open.rend() && !placed; ++it) {
                DataBandLinks& links = FLinks[*it];
                for (auto g = links.Groups.rbegin(); g != links.Groups.rend(); ++g) {
                    if (g->Footer) continue;
                    g->Footer = groupFooter;
                    FOwners.insert(groupFooter, *it);
                    placed = true;
                    break;
                }
            }
        }
    }
}

const DataBandLinks& PageBands::LinksOf(const TfrxDataBand& band) const {
    auto it = FLinks.constFind(&band);
    return it == FLinks.constEnd() ? FNone : *it;
}

TfrxDataBand* PageBands::DataBandOf(const TfrxBand& band) const {
    const TfrxBand* b = &band;
    // A child band belongs where the band that prints it belongs.
    for (int depth = 0; depth < 64; ++depth) {
        auto* child = qobject_cast<const TfrxChild*>(b);
        if (!child) break;
        TfrxBand* parent = FChildParents.value(child);
        if (!parent) return nullptr;
        b = parent;
    }
    return FOwners.value(b);
}

TfrxBand* PageBands::ParentOf(const TfrxChild& child) const { return FChildParents.value(&child); }

} // namespace jx::engine
