#!/usr/bin/python3
# The browser WebKitWebDriver drives in the WebKit test: WebKitGTK from Debian in a bare window
# (so the window is the viewport), its profile in a folder of its own, and webkit_watch.js put in
# every page before the page's scripts. WebKitWebDriver starts it with --automation.
#   webkit_browser.py --profile DIR --automation
import argparse
import os

import gi

gi.require_version('Gtk', '3.0')
gi.require_version('WebKit2', '4.1')
from gi.repository import Gtk, WebKit2  # noqa: E402

WATCH = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'webkit_watch.js')


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--profile', required=True)
    parser.add_argument('--automation', action='store_true')
    args, _ = parser.parse_known_args()

    data = WebKit2.WebsiteDataManager(base_data_directory=os.path.join(args.profile, 'data'),
                                      base_cache_directory=os.path.join(args.profile, 'cache'))
    context = WebKit2.WebContext.new_with_website_data_manager(data)
    context.set_automation_allowed(True)
    with open(WATCH, encoding='utf-8') as f:
        watch = WebKit2.UserScript.new(f.read(), WebKit2.UserContentInjectedFrames.TOP_FRAME,
                                       WebKit2.UserScriptInjectionTime.START, None, None)
    settings = WebKit2.Settings(enable_webaudio=True, enable_fullscreen=True,
                                # As on a phone: sound starts only from a touch or a click.
                                media_playback_requires_user_gesture=True)
    windows = set()

    def new_view(_session):
        content = WebKit2.UserContentManager()
        content.add_script(watch)
        view = WebKit2.WebView(web_context=context, settings=settings,
                               user_content_manager=content, is_controlled_by_automation=True)
        window = Gtk.Window()
        window.add(view)
        windows.add(window)

        def closed(*_):
            windows.discard(window)
            window.destroy()
            if not windows:
                Gtk.main_quit()

        view.connect('close', closed)
        window.connect('delete-event', closed)
        window.show_all()
        return view

    def started(_context, session):
        info = WebKit2.ApplicationInfo()
        info.set_name('dressup-e2e')
        info.set_version(WebKit2.get_major_version(), WebKit2.get_minor_version(),
                         WebKit2.get_micro_version())
        session.set_application_info(info)
        session.connect('create-web-view', new_view)

    context.connect('automation-started', started)
    Gtk.main()


if __name__ == '__main__':
    main()
