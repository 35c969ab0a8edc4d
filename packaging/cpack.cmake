# The Debian packages, made by `cpack` in a build folder (scripts/package.sh):
# "corvane" with the program, "corvane-gateway" with the gateway simulator.
# Their library dependencies are computed by dpkg-shlibdeps.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvane)
set(CPACK_PACKAGE_VENDOR "Corvane Software")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${CORVANE_MAINTAINER})
set(CPACK_PACKAGE_HOMEPAGE_URL ${CORVANE_HOMEPAGE})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL ${CORVANE_COMPONENTS})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CORVANE_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)

set(CPACK_DEBIAN_CORVANE_PACKAGE_NAME corvane)
# Qt's windowing plugins: without them the program cannot open a window.
set(CPACK_DEBIAN_CORVANE_PACKAGE_DEPENDS qt6-qpa-plugins)
set(CPACK_DEBIAN_CORVANE_PACKAGE_SUGGESTS corvane-gateway)
set(CPACK_DEBIAN_CORVANE_DESCRIPTION
    "desktop client for sending SMS text messages through a gateway
Corvane sends SMS text messages through a message gateway. Type a message of
up to six SMS parts, pick recipients from your address book or from named
groups of contacts, or type a single number, and press Send. Corvane shows
the outcome for every recipient and keeps a record of every accepted message.
It also follows the delivery states of sent messages, shows the monthly usage
of your gateway account and verifies your own mobile number as the sender.
The command corvane-cli sends messages and lists contacts and groups from
scripts and cron jobs, with the same settings, contacts and message log.
Licensed under the GPL, version 3 or later.")

set(CPACK_DEBIAN_GATEWAY_PACKAGE_NAME corvane-gateway)
set(CPACK_DEBIAN_GATEWAY_DESCRIPTION
    "SMS gateway simulator for trying out the Corvane client
corvane-gateway is a local TCP server that speaks the line protocol of the
gateways that Corvane sends its messages through. It keeps accounts, message
IDs, delivery states that move on over time and usage counts, and it can
misbehave on purpose (silence, delays, refusals, dropped connections), for
trying out how a client copes. No SMS ever leaves the machine.")

include(CPack)
