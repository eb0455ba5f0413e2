vexa_test(platform_app
  tests/platform/app/app_components_test.cpp
  tests/platform/app/standard_modules_test.cpp
  tests/platform/app/url_test.cpp
)
