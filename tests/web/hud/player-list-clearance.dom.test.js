// A top-right panel keeping clear of the player list, on happy-dom with measured boxes stood
// in: overlapping, the panel's right edge moves 8 px left of the list; it measures again only
// after 500 ms (or at once when asked), and goes back to its own place when the list moves away.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { installPage } from '../shell/dom-env.js';

installPage({ body: '' });
const { PlayerListClearance } = await import('../../../web/hud/player-list-clearance.js');

/** @param {HTMLElement} element @param {{ left: number, right: number, top: number, bottom: number }} box */
const measured = (element, box) => { element.getBoundingClientRect = () => ({ ...box, width: box.right - box.left, height: box.bottom - box.top }); };

test('the panel moves left of the list while they overlap, measured every 500 ms', () => {
  const list = document.createElement('div');
  list.id = 'hud-players';
  const panel = document.createElement('div');
  document.body.append(list, panel);
  const right = window.innerWidth;
  measured(list, { left: right - 200, right: right - 8, top: 8, bottom: 90 });
  measured(panel, { left: right - 40, right: right - 8, top: 8, bottom: 40 });
  const clearance = new PlayerListClearance(panel);

  clearance.keep(1000);
  assert.equal(panel.style.right, '208px', '8 px left of the list');
  measured(list, { left: right - 200, right: right - 8, top: 200, bottom: 290 });
  clearance.keep(1400);
  assert.equal(panel.style.right, '208px', 'not measured again within 500 ms');
  clearance.keep(1500);
  assert.equal(panel.style.right, '', 'back at its own place once the list is away');
  measured(list, { left: right - 200, right: right - 8, top: 8, bottom: 90 });
  clearance.keep(1501, true);
  assert.equal(panel.style.right, '208px', 'at once when asked');

  panel.hidden = true;
  measured(list, { left: 0, right: 10, top: 0, bottom: 10 });
  clearance.keep(5000);
  assert.equal(panel.style.right, '208px', 'a hidden panel is left as it is');
  list.remove();
  panel.hidden = false;
  clearance.keep(9000);
  assert.equal(panel.style.right, '208px', 'without a player list nothing moves');
});
