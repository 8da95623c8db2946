#pragma once
#include "core/Ground.h"
#include "core/app/Locator.h"
