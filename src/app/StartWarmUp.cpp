#include "app/StartWarmUp.h"

#ifdef DOTWRIGHT_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace dw {

StartWarmUp::StartWarmUp() {
#ifdef DOTWRIGHT_HAVE_FONTCONFIG
    // Qt's font database starts with FcInit too; fontconfig keeps the first
    // configuration loaded, so Qt takes this one.
    m_thread = std::thread([] { FcInit(); });
#endif
}

StartWarmUp::~StartWarmUp() { finish(); }

void StartWarmUp::finish() {
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace dw
