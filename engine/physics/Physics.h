#pragma once
// Rigid bodies, colliders and queries on Box2D, all in one include. Bodies and colliders live in the
// scene's PhysicsWorld service.
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/RigidBody2D.h"
