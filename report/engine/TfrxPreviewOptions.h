#pragma once
// How the preview window shows a prepared report. A plain value: the print
// service copies its own report's options into each report document.
#include "report/engine/TfrxTypes.h"

class TfrxPreviewOptions {
    Q_GADGET
    Q_PROPERTY(bool Modal MEMBER Modal)
    Q_PROPERTY(bool Maximized MEMBER Maximized)
    Q_PROPERTY(bool AllowEdit MEMBER AllowEdit)
    Q_PROPERTY(frx::TfrxPreviewButtons Buttons MEMBER Buttons)
    Q_PROPERTY(double Zoom MEMBER Zoom)
    Q_PROPERTY(frx::TfrxZoomMode ZoomMode MEMBER ZoomMode)
    Q_PROPERTY(bool OutlineVisible MEMBER OutlineVisible)
    Q_PROPERTY(bool ThumbnailVisible MEMBER ThumbnailVisible)
    Q_PROPERTY(bool ShowCaptions MEMBER ShowCaptions)
public:
    // The engine's defaults.
    static constexpr frx::TfrxPreviewButton kDefaultButtons[] = {
        frx::pbPrint, frx::pbLoad, frx::pbSave, frx::pbExport, frx::pbZoom, frx::pbFind,
        frx::pbOutline, frx::pbPageSetup, frx::pbTools, frx::pbEdit, frx::pbNavigator, frx::pbExportQuick};

    bool Modal = true;
    bool Maximized = true;
    bool AllowEdit = true;
    frx::TfrxPreviewButtons Buttons = defaultButtons();
    double Zoom = 1.0;
    frx::TfrxZoomMode ZoomMode = frx::zmDefault;
    bool OutlineVisible = false;
    bool ThumbnailVisible = false;
    bool ShowCaptions = false;

    static frx::TfrxPreviewButtons defaultButtons() {
        frx::TfrxPreviewButtons buttons;
        for (auto b : kDefaultButtons) buttons |= b;
        return buttons;
    }

    friend bool operator==(const TfrxPreviewOptions&, const TfrxPreviewOptions&) = default;
};
