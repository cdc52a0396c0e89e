#pragma once
// Everything the browser draws or says to a view, as text.
#include "velmoran/encoders.hpp"
#include "velmoran/pages/account_page.hpp"
#include "velmoran/pages/app_url.hpp"
#include "velmoran/pages/console.hpp"
#include "velmoran/pages/download.hpp"
#include "velmoran/pages/find_toast.hpp"
#include "velmoran/pages/frame.hpp"
#include "velmoran/pages/list_pages.hpp"
#include "velmoran/pages/shortcuts.hpp"
#include "velmoran/pages/toolbar.hpp"
#include "velmoran/pages/version_page.hpp"
#include "velmoran/pages/vyr_pages.hpp"
