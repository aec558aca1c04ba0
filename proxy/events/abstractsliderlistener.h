// CQAbstractSliderListener: watches a QAbstractSlider (QtEventKind_Slider and QtEventKind_Slider2).
// Every value change reports QtEvent_SliderValueChanged with the value (VT_I4); for a scroll bar of an
// item view the extra is a QtEventExtra_Viewport with the view's viewport.
#pragma once

#include "events/objectlistener.h"

class CQAbstractSliderListener : public CQObjectListener {
    Q_OBJECT

public:
    void Attach() override;

private slots:
    void handleValueChanged(int value);
};
