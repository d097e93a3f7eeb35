# The browser build's advert settings, checked here and written to ad_settings.json in the build
# folder, from which web/site.mjs writes the page (docs/adverts.md). The ad network's script is put
# on the page only when the publisher set a real application identifier; every other build keeps
# the house advert and its page loads nothing from elsewhere.
set(DRESSUP_WEB_ADS "auto" CACHE STRING
    "Advert SDK of the browser build: auto (web with a real identifier, else house), web, house, none")
set_property(CACHE DRESSUP_WEB_ADS PROPERTY STRINGS auto web house none)
set(DRESSUP_AD_SCRIPT "" CACHE STRING
    "The ad network's script for the ad placement API, https, without a query")
set(DRESSUP_AD_QUEUE "" CACHE STRING
    "The global command queue that the network's instructions push adConfig and adBreak onto")
set(DRESSUP_AD_ORIGINS "" CACHE STRING
    "Further https origins (space-separated) the network's script fetches from or frames")

set(_sdk "${DRESSUP_WEB_ADS}")
if(_sdk STREQUAL "auto")
  if(DRESSUP_AD_APP_ID STREQUAL DRESSUP_AD_APP_ID_PLACEHOLDER)
    set(_sdk house)
  else()
    set(_sdk web)
  endif()
endif()
if(NOT _sdk MATCHES "^(web|house|none)$")
  message(FATAL_ERROR "DRESSUP_WEB_ADS must be auto, web, house or none, not \"${DRESSUP_WEB_ADS}\"")
endif()

# Each value goes into the page (an attribute, a URL, the content policy) as it is: the forms are
# narrow enough that none can break out of its place.
function(dressup_require variable pattern what)
  if(NOT "${${variable}}" MATCHES "${pattern}")
    message(FATAL_ERROR "${variable} must be ${what}, not \"${${variable}}\" (docs/adverts.md)")
  endif()
endfunction()

if(_sdk STREQUAL "web")
  if(DRESSUP_AD_APP_ID STREQUAL DRESSUP_AD_APP_ID_PLACEHOLDER)
    message(FATAL_ERROR "DRESSUP_WEB_ADS=web needs the publisher's own DRESSUP_AD_APP_ID, not "
                        "the placeholder (docs/adverts.md)")
  endif()
  dressup_require(DRESSUP_AD_APP_ID "^[A-Za-z0-9][A-Za-z0-9._~-]*$"
                  "letters, digits and . _ ~ - (the publisher identifier)")
  dressup_require(DRESSUP_AD_INTERSTITIAL_ID "^[A-Za-z0-9][A-Za-z0-9._~/-]*$"
                  "letters, digits and . _ ~ / -")
  dressup_require(DRESSUP_AD_SCRIPT "^https://[A-Za-z0-9.-]+(:[0-9]+)?/[A-Za-z0-9._~/%-]*$"
                  "an https address without query or fragment")
  dressup_require(DRESSUP_AD_QUEUE "^[A-Za-z_][A-Za-z0-9_]*$" "a JavaScript name")
  separate_arguments(_origins UNIX_COMMAND "${DRESSUP_AD_ORIGINS}")
  set(_origin_json "")
  foreach(_origin IN LISTS _origins)
    if(NOT _origin MATCHES "^https://(\\*\\.)?[A-Za-z0-9.-]+(:[0-9]+)?$")
      message(FATAL_ERROR "DRESSUP_AD_ORIGINS: \"${_origin}\" is not an https origin")
    endif()
    list(APPEND _origin_json "\"${_origin}\"")
  endforeach()
  list(JOIN _origin_json ", " _origin_json)
  file(WRITE ${CMAKE_BINARY_DIR}/ad_settings.json
       "{\"sdk\": \"web\", \"application\": \"${DRESSUP_AD_APP_ID}\", "
       "\"unit\": \"${DRESSUP_AD_INTERSTITIAL_ID}\", \"script\": \"${DRESSUP_AD_SCRIPT}\", "
       "\"queue\": \"${DRESSUP_AD_QUEUE}\", \"origins\": [${_origin_json}]}\n")
else()
  file(WRITE ${CMAKE_BINARY_DIR}/ad_settings.json "{\"sdk\": \"${_sdk}\"}\n")
endif()
