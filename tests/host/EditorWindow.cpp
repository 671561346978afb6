/*
 * Opens a plug-in's editor as a Linux host does and tears it down in reverse. The constructor
 * creates the view, checks X11 embedding, sizes a host window from the view's initial size, gives
 * the view a frame that routes its resize requests back here, then attaches. close undoes these
 * steps in the opposite order and runs from the destructor or when attaching fails. Host-side and
 * view-side resizes both keep the window at least 1 pixel per side.
 */
#include "host/EditorWindow.h"

#include "host/Vst3Error.h"

#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

#include <algorithm>

namespace vst3host
{

using namespace Steinberg;

namespace
{
int widthOf (const ViewRect& r) { return r.right - r.left; }
int heightOf (const ViewRect& r) { return r.bottom - r.top; }
} // namespace

EditorWindow::EditorWindow (Vst::IEditController& controller, HostRunLoop& loop, const BeforeAttach& beforeAttach)
{
    // owned takes over the reference createView returns, so dropping plugView releases the view.
    plugView = owned (controller.createView (Vst::ViewType::kEditor));

    if (plugView == nullptr)
        throw Vst3Error ("the controller offers no editor view");

    if (plugView->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
        throw Vst3Error ("the view does not support X11EmbedWindowID");

    ViewRect initial {};
    plugView->getSize (&initial);
    // A view reporting a zero or negative size still gets a 1 by 1 window.
    hostWindow = std::make_unique<X11HostWindow> (std::max (1, widthOf (initial)), std::max (1, heightOf (initial)));

    // The frame calls back into this object, so close resets the frame before the object goes.
    frame = std::make_unique<PlugFrame> (loop, [this] (IPlugView* view, ViewRect& newSize)
                                         { return resizeRequestedByView (view, newSize); });
    plugView->setFrame (frame.get());

    if (beforeAttach)
        beforeAttach (*plugView);

    if (plugView->attached (reinterpret_cast<void*> (hostWindow->id()), kPlatformTypeX11EmbedWindowID) != kResultOk)
    {
        // attached is still false here, so close skips removed but still clears the frame and
        // drops the view.
        close();
        throw Vst3Error ("the view refused to attach to the host window");
    }

    attached = true;
}

EditorWindow::~EditorWindow()
{
    close();
}

void EditorWindow::close()
{
    if (plugView != nullptr)
    {
        if (attached)
            plugView->removed();

        // The view lets go of the frame before the frame is reset below, so it keeps no pointer to
        // a freed frame.
        plugView->setFrame (nullptr);
        plugView = nullptr; // the host's reference: the view goes here
    }

    attached = false;
    frame.reset();
    hostWindow.reset();
}

ViewRect EditorWindow::viewSize() const
{
    ViewRect size {};
    plugView->getSize (&size);
    return size;
}

tresult EditorWindow::setContentScale (float scale)
{
    IPlugViewContentScaleSupport* scaling = nullptr;

    if (plugView->queryInterface (IPlugViewContentScaleSupport::iid, reinterpret_cast<void**> (&scaling)) != kResultOk
        || scaling == nullptr)
        return kNoInterface;

    const auto result = scaling->setContentScaleFactor (scale);
    scaling->release();
    return result;
}

ViewRect EditorWindow::resizeFromHost (int width, int height)
{
    ViewRect wanted { 0, 0, width, height };

    // A view that cannot resize freely is asked to adjust wanted to the nearest size it accepts.
    if (plugView->canResize() != kResultTrue)
        plugView->checkSizeConstraint (&wanted);

    hostWindow->resize (std::max (1, widthOf (wanted)), std::max (1, heightOf (wanted)));
    plugView->onSize (&wanted);
    return wanted;
}

tresult EditorWindow::resizeRequestedByView (IPlugView* view, ViewRect& newSize)
{
    if (view != plugView.get() || hostWindow == nullptr)
        return kInvalidArgument;

    hostWindow->resize (std::max (1, widthOf (newSize)), std::max (1, heightOf (newSize)));
    return view->onSize (&newSize);
}

} // namespace vst3host
