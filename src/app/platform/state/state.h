#pragma once

// Everything a provider declaration or a screen needs from the state container.
#include "platform/state/async_provider.h"
#include "platform/state/async_value.h"
#include "platform/state/container.h"
#include "platform/state/errors.h"
#include "platform/state/family.h"
#include "platform/state/notifier.h"
#include "platform/state/provider.h"
#include "platform/state/ref.h"
#include "platform/state/watch.h"
