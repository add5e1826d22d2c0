// The team colours' style sheet in headless Chromium: the root attributes that the settings
// and the team context set switch the page's team properties, with nothing else to do.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { MODULE_ORIGIN, launchChromium, modulePage } from '../browser/module-page.js';
import { root } from '../browser/serve.js';

let browser;
let page;

before(async () => {
  browser = await launchChromium();
  ({ page } = await modulePage(browser));
  await page.addStyleTag({ content: readFileSync(join(root, 'web', 'classic', 'team-colours.css'), 'utf8') });
  await page.evaluate(async (origin) => {
    window.teams = await import(`${origin}/web/classic/team-colours.js`);
  }, MODULE_ORIGIN);
});

after(async () => {
  await browser?.close();
});

const NAMES = ['--cv-team-chaos', '--cv-chat-team-order', '--cv-view-team-balance', '--cv-classic-team-chaos', '--cv-classic-chat-team-order', '--cv-ffa-enemy'];

/** Applies settings, a team context and a theme, and reads the properties back. */
function colours(mode, context, theme) {
  return page.evaluate(({ mode, context, theme, names }) => {
    const root = document.documentElement;
    if (theme) root.dataset.theme = theme;
    else delete root.dataset.theme;
    window.teams.applyTeamContext(context ?? undefined);
    window.teams.setTeamColourSettings({ teamColours: mode });
    const style = getComputedStyle(root);
    return names.map((name) => style.getPropertyValue(name).trim());
  }, { mode, context, theme, names: NAMES });
}

test('the team properties follow the mode, the player\'s team and the theme', async () => {
  const cases = [
    ['normal leaves every team property alone', 'normal', { team: 2 }, null, ['', '', '', '', '', '']],
    ['"allies" before a team is chosen leaves them alone', 'allies', null, null, ['', '', '', '', '', '']],
    ['safe: each team its own palette colour', 'safe', null, null, ['#ff7a1a', '#4da3ff', '#fff3b0', '#5c2400', '#072a6e', '']],
    ['safe on a light page takes the darker colours', 'safe', null, 'light', ['#a34a00', '#0060c0', '#fff3b0', '#5c2400', '#072a6e', '']],
    ['allies as Order: Order is the ally, the others enemies', 'allies', { team: 2 }, null, ['#ff9f1c', '#4da3ff', '#ff9f1c', '#5c2400', '#072a6e', '#ff9f1c']],
    ['allies as Chaos', 'allies', { team: 1 }, null, ['#4da3ff', '#ff9f1c', '#ff9f1c', '#072a6e', '#5c2400', '#ff9f1c']],
    ['allies in a free-for-all: every team an enemy', 'allies', { team: 2, ffa: true }, null, ['#ff9f1c', '#ff9f1c', '#ff9f1c', '#5c2400', '#5c2400', '#ff9f1c']],
  ];
  for (const [name, mode, context, theme, want] of cases) assert.deepEqual(await colours(mode, context, theme), want, name);
});
