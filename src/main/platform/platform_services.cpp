#include "main/platform/platform_services.h"

namespace pelvo {

PlatformServices system_platform_services()
{
    return {std::make_shared<platform::SystemClipboard>(), std::make_shared<platform::DesktopUrlOpener>(),
            std::make_shared<platform::EventLoopClock>(), nullptr};
}

}  // namespace pelvo
