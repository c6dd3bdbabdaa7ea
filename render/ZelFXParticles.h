#pragma once
// Particle effects: effects, their templates, systems and particles, and the effect file reader.
#include "render/ZelFXEffectFile.h"
#include "render/ZelFXMorph.h"
#include "render/ZelFXParticle.h"
#include "render/ZelFXParticleEffect.h"
#include "render/ZelFXParticleSystem.h"
#include "render/ZelFXParticleTemplate.h"
