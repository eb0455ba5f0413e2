# Rigid bodies, colliders, layers and queries on Bullet.
list(APPEND VEXA_PLATFORM_SOURCES
)
