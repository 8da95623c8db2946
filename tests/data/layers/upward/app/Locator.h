#pragma once
#include "core/Ground.h"
#include "core/platform/Walk.h"
