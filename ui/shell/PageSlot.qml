import QtQuick
import Pelvo

// The page area's slot for one page component: it shows while the
// navigation's page table says the page area shows that component. The
// largest pages are made a part at a time over several frames, so making one
// never holds the window for long; the page restored at start-up is made at
// once, for the frame that shows it.
HostSlot {
    showsNotice: true
    condition: app.navigation.pageComponent === path
    madeInSteps: !app.navigation.startupFramePending && app.navigation.componentMadeInSteps(path)
}
